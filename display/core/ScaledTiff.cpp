#include "display/core/ScaledTiff.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <QColorSpace>

#include <tiffio.h>

#include "display/core/AreaReduction.h"

namespace sorvane {

namespace {

// libtiff reads and seeks through these, on the picture's own device.
tmsize_t readProc(thandle_t handle, void* into, tmsize_t size) {
    return static_cast<tmsize_t>(static_cast<QIODevice*>(handle)->read(static_cast<char*>(into), size));
}
tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }
toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* device = static_cast<QIODevice*>(handle);
    qint64 to = static_cast<qint64>(offset);
    if (whence == SEEK_CUR) to += device->pos();
    if (whence == SEEK_END) to += device->size();
    if (to < 0 || !device->seek(to)) return static_cast<toff_t>(-1);
    return static_cast<toff_t>(to);
}
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<toff_t>(static_cast<QIODevice*>(handle)->size()); }
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// A damaged file is the white pane, not a message on the terminal.
int quietly(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// No single allocation for one strip beyond this; a strip of a real picture
// is a few megabytes at most.
constexpr tmsize_t kMostStripBytes = 256 * 1024 * 1024;

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// libtiff's RGBA interface gives premultiplied ABGR words (red in the low
// byte; unassociated alpha already multiplied in): to 0xAARRGGBB.
std::uint32_t argb(std::uint32_t abgr) {
    return (TIFFGetA(abgr) << 24) | (TIFFGetR(abgr) << 16) | (TIFFGetG(abgr) << 8) | TIFFGetB(abgr);
}

}  // namespace

std::optional<QImage> decodeTiffScaled(QIODevice& file, QSize target) {
    if (!file.seek(0)) return QImage();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) return std::nullopt;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMostStripBytes);
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietly, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietly, nullptr);
    const std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("picture", "rm", &file, readProc,
                                                                   writeProc, seekProc, closeProc, sizeProc,
                                                                   mapProc, unmapProc, options));
    TIFFOpenOptionsFree(options);
    if (!tiff) return QImage();

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    if (orientation != ORIENTATION_TOPLEFT) return std::nullopt;
    if (width == 0 || height == 0 || target.width() > static_cast<int>(width) ||
        target.height() > static_cast<int>(height))
        return std::nullopt;
    char reason[1024];
    if (TIFFRGBAImageOK(tiff.get(), reason) == 0) return QImage();

    AreaReduction reduction(QSize(static_cast<int>(width), static_cast<int>(height)), target);
    std::vector<std::uint32_t> row(width);
    // Rows from a block that libtiff's RGBA interface fills from its bottom
    // row up, `blockWidth` pixels a row, into the reduction.
    auto addRows = [&](const std::uint32_t* block, std::uint32_t blockWidth, std::uint32_t blockRows,
                       std::uint32_t rows) {
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::uint32_t* from = &block[static_cast<std::size_t>(blockRows - 1 - r) * blockWidth];
            for (std::uint32_t x = 0; x < width; ++x) row[x] = argb(from[x]);
            reduction.addRow(row.data());
        }
    };
    if (TIFFIsTiled(tiff.get()) != 0) {
        // A band of one row of tiles across the picture at a time.
        std::uint32_t tileWidth = 0;
        std::uint32_t tileHeight = 0;
        TIFFGetField(tiff.get(), TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &tileHeight);
        if (tileWidth == 0 || tileHeight == 0 ||
            (static_cast<std::uint64_t>(width) + tileWidth) * tileHeight * 4 > kMostStripBytes)
            return std::nullopt;
        std::vector<std::uint32_t> tile(static_cast<std::size_t>(tileWidth) * tileHeight);
        std::vector<std::uint32_t> band(static_cast<std::size_t>(width) * tileHeight);
        for (std::uint32_t top = 0; top < height; top += tileHeight) {
            for (std::uint32_t left = 0; left < width; left += tileWidth) {
                if (TIFFReadRGBATile(tiff.get(), left, top, tile.data()) == 0) return QImage();
                const std::uint32_t columns = std::min(tileWidth, width - left);
                // Each tile from its bottom row up, as the band is kept.
                for (std::uint32_t r = 0; r < tileHeight; ++r)
                    std::copy_n(&tile[static_cast<std::size_t>(r) * tileWidth], columns,
                                &band[static_cast<std::size_t>(r) * width + left]);
            }
            addRows(band.data(), width, tileHeight, std::min(tileHeight, height - top));
        }
    } else {
        std::uint32_t rowsPerStrip = 0;
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        rowsPerStrip = std::min(rowsPerStrip, height);
        if (rowsPerStrip == 0 || static_cast<std::uint64_t>(width) * rowsPerStrip * 4 > kMostStripBytes)
            return std::nullopt;
        std::vector<std::uint32_t> strip(static_cast<std::size_t>(width) * rowsPerStrip);
        for (std::uint32_t top = 0; top < height; top += rowsPerStrip) {
            if (TIFFReadRGBAStrip(tiff.get(), top, strip.data()) == 0) return QImage();
            // The RGBA interface fills a strip from its bottom row up.
            const std::uint32_t rows = std::min(rowsPerStrip, height - top);
            addRows(strip.data(), width, rows, rows);
        }
    }
    QImage result = reduction.result();
    // The colours as the file records them, for the conversion to sRGB.
    std::uint32_t profileSize = 0;
    void* profile = nullptr;
    if (!result.isNull() && TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile) != 0 &&
        profile != nullptr)
        result.setColorSpace(QColorSpace::fromIccProfile(
            QByteArray(static_cast<const char*>(profile), static_cast<qsizetype>(profileSize))));
    return result;
}

}  // namespace sorvane
