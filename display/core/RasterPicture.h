#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <QImage>
#include <QRect>
#include <QSize>

#include "display/core/PictureFormat.h"
#include "platform/ReadOnlyFile.h"

namespace sorvane {

// A picture file held open for the one handler that loaded it. Sizes and
// rectangles are those of the upright picture, after its recorded
// orientation (EXIF) is applied. Destroying it or calling release() closes
// the file.
class RasterPicture {
public:
    RasterPicture();
    ~RasterPicture();
    RasterPicture(RasterPicture&&) noexcept;
    RasterPicture& operator=(RasterPicture&&) noexcept;

    // Raster only when the file can be decoded and drawn; a vector picture
    // is recognised but never drawn.
    [[nodiscard]] PictureKind kind() const { return kind_; }
    [[nodiscard]] bool isRaster() const { return kind_ == PictureKind::Raster; }
    // The upright size in pixels; empty unless raster.
    [[nodiscard]] QSize size() const { return size_; }
    // The MIME type of the format found in the file (such as "image/jpeg").
    [[nodiscard]] const std::string& contentType() const { return contentType_; }

    // The whole picture scaled smoothly to `target` pixels, decoding no more
    // than that size needs (a JPEG is decoded at a reduced size where one
    // suffices), in the screen's colours (screenColours). Null when it does not decode; a damaged JPEG gives
    // what decoded of it.
    [[nodiscard]] QImage decodeScaled(QSize target) const;
    // The part `region` of the picture at its own size, in the screen's colours; only that
    // part is kept in memory.
    [[nodiscard]] QImage decodeRegion(QRect region) const;

    void release();

private:
    // As decoded, in the colour space the file records.
    [[nodiscard]] QImage decodeScaledAsRecorded(QSize target) const;
    [[nodiscard]] QImage decodeRegionAsRecorded(QRect region) const;

    struct OpenFile;
    friend RasterPicture LoadRasterPictureFrom(platform::ReadOnlyFile file, const std::atomic<bool>* abandon);

    std::unique_ptr<OpenFile> file_;
    PictureKind kind_ = PictureKind::None;
    QSize size_;
    std::string contentType_;
};

// The raster test: opens the regular file at `path` (bytes), recognises its
// format from its first bytes and reads its header. Gives a raster picture
// with its size, a vector picture (the file already closed), or nothing; a
// picture whose size or file size is beyond all reason is refused as
// nothing.
[[nodiscard]] RasterPicture LoadRasterPicture(const std::string& path);
// The same for a file already opened, which it takes (and closes). Once
// `*abandon` is set, the file's reads fail, so that a decode no longer
// wanted ends early with nothing.
[[nodiscard]] RasterPicture LoadRasterPictureFrom(platform::ReadOnlyFile file,
                                                  const std::atomic<bool>* abandon = nullptr);

// The most pixels a picture may have to be decoded at all.
inline constexpr long long kMaxPicturePixels = 250'000'000;
// The most memory a JPEG decoder may keep for a picture's DCT coefficients
// (two bytes for each of the 64 of a block of 8 x 8): as much as the largest
// decoded picture takes.
inline constexpr long long kMaxJpegCoefficientBytes = 1024LL * 1024 * 1024;
// The most times a JPEG decode may go through the picture's blocks, summed
// over its scans (each scan goes through every block of its components,
// however few bytes it holds). Progressive files from cameras and libjpeg
// have about 10 scans, mozjpeg's optimised ones up to 20-30, each over one
// component or all: some 5 to 20 times through the blocks. 64 is allowed.
// With the coefficient limit (8.4 million blocks) it bounds the work of any
// file shown to that of the largest real picture, and a file of thousands
// of tiny scans, which costs seconds for every paint, is refused.
inline constexpr int kMaxJpegPasses = 64;
// The largest file that is offered to a reader at all: as much as the
// largest decoded picture takes in memory.
inline constexpr long long kMaxPictureFileBytes = 1024LL * 1024 * 1024;

}  // namespace sorvane
