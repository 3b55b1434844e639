#include "display/core/CameraRawPicture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QTransform>

#include <libraw/libraw.h>

#include "display/core/BufferedFile.h"
#include "display/core/JpegDecodeCost.h"
#include "display/core/RasterPicture.h"

namespace sorvane {

namespace {

// At or above the JPEG reader's high-quality threshold its reduced-size
// decoding uses the accurate transform, as for any JPEG shown.
constexpr int kReadQuality = 75;

// The most memory libraw may take for a raw picture's data.
constexpr unsigned kMaxRawMegabytes = 1024;

// libraw reads through the program's buffered file. libraw goes on with
// whatever it read when a read ends early, so a file cut short would show
// what was never in it: every read that ends before what was asked for is
// noted.
class FileStream : public LibRaw_abstract_datastream {
public:
    explicit FileStream(BufferedFile& file) : file_(file) { file_.seek(0); }

    int valid() override { return 1; }

    int read(void* into, size_t size, size_t count) override {
        if (size == 0 || count == 0) return 0;
        if (count > static_cast<size_t>(std::numeric_limits<qint64>::max()) / size) return 0;
        const size_t bytes = size * count;
        const auto wanted = static_cast<qint64>(bytes);
        const qint64 got = file_.read(static_cast<char*>(into), wanted);
        if (got < wanted) readPastTheEnd_ = true;
        return got <= 0 ? 0 : static_cast<int>(static_cast<size_t>(got) / size);
    }

    // Whether a read ended early since the last call.
    bool readPastTheEnd() { return std::exchange(readPastTheEnd_, false); }

    int seek(INT64 offset, int whence) override {
        INT64 base = 0;
        if (whence == SEEK_CUR)
            base = file_.pos();
        else if (whence == SEEK_END)
            base = file_.size();
        else if (whence != SEEK_SET)
            return -1;
        if ((offset > 0 && base > std::numeric_limits<INT64>::max() - offset)) return -1;
        const INT64 target = std::clamp<INT64>(base + offset, 0, file_.size());
        return file_.seek(target) ? 0 : -1;
    }

    INT64 tell() override { return file_.pos(); }
    INT64 size() override { return file_.size(); }

    int get_char() override {
        char c = 0;
        return file_.getChar(&c) ? static_cast<unsigned char>(c) : -1;
    }

    // As fgets: up to a line end or `length` - 1 bytes.
    char* gets(char* into, int length) override {
        if (!into || length <= 0) return nullptr;
        int at = 0;
        char c = 0;
        while (at < length - 1 && file_.getChar(&c)) {
            into[at++] = c;
            if (c == '\n') break;
        }
        into[at] = '\0';
        return at == 0 ? nullptr : into;
    }

    // One number in text, after blanks, as sscanf reads it with `format`.
    int scanf_one(const char* format, void* value) override {
        char c = 0;
        while (file_.getChar(&c) && std::isspace(static_cast<unsigned char>(c))) {
        }
        if (file_.atEnd() && std::isspace(static_cast<unsigned char>(c))) return 0;
        std::string token(1, c);
        while (token.size() < 24 && file_.getChar(&c)) {
            if (std::isspace(static_cast<unsigned char>(c))) break;
            token += c;
        }
        return std::sscanf(token.c_str(), format, value) == 1 ? 1 : 0;
    }

    int eof() override { return file_.atEnd() ? 1 : 0; }
    void* make_jas_stream() override { return nullptr; }

private:
    BufferedFile& file_;
    bool readPastTheEnd_ = false;
};

// libraw's flip: bit 4 transposes, bit 2 flips the rows, bit 1 the columns
// (the stored picture's, before the transposition).
bool flipTurnsSideways(int flip) { return (flip & 4) != 0; }

QImage upright(QImage stored, int flip) {
    if (stored.isNull()) return {};
    if (flip & 3) stored = stored.mirrored((flip & 1) != 0, (flip & 2) != 0);
    if (flipTurnsSideways(flip)) stored = stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    return stored;
}

// The MIME type that shared-mime-info gives the camera maker's RAW format.
std::string rawContentType(const libraw_iparams_t& camera, std::string_view signature) {
    if (camera.dng_version != 0) return "image/x-adobe-dng";
    const std::string_view maker(camera.normalized_make[0] ? camera.normalized_make : camera.make);
    if (maker == "Canon") {
        if (signature.substr(4, 8) == "ftypcrx ") return "image/x-canon-cr3";
        if (signature.substr(6, 8) == "HEAPCCDR") return "image/x-canon-crw";
        return "image/x-canon-cr2";
    }
    if (maker == "Nikon") return "image/x-nikon-nef";
    if (maker == "Sony") return "image/x-sony-arw";
    if (maker == "Fujifilm") return "image/x-fuji-raf";
    if (maker == "Olympus" || maker == "OM Digital") return "image/x-olympus-orf";
    if (maker == "Panasonic" || maker == "Leica") {
        if (signature.substr(0, 4) == std::string_view("IIU\0", 4)) return "image/x-panasonic-rw2";
    }
    if (maker == "Pentax" || maker == "Ricoh") return "image/x-pentax-pef";
    if (maker == "Minolta" || maker == "Konica Minolta") return "image/x-minolta-mrw";
    if (maker == "Sigma") return "image/x-sigma-x3f";
    if (maker == "Kodak") return "image/x-kodak-dcr";
    return "image/x-dcraw";
}

struct ProcessedFree {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

// Whether the first directory of the TIFF file in `file` holds the DNG
// version tag: what marks a DNG, even one that libraw cannot read.
bool recordsDngVersion(BufferedFile& file) {
    constexpr quint16 kDngVersionTag = 50706;
    if (!file.seek(0)) return false;
    const QByteArray header = file.read(8);
    if (header.size() < 8) return false;
    const bool little = header.startsWith("II");
    auto number = [little](const QByteArray& bytes, int at, int length) {
        quint32 value = 0;
        for (int i = 0; i < length; ++i) {
            const auto byte = static_cast<quint8>(bytes[at + (little ? length - 1 - i : i)]);
            value = (value << 8) | byte;
        }
        return value;
    };
    const quint32 directory = number(header, 4, 4);
    if (!file.seek(directory)) return false;
    const QByteArray countBytes = file.read(2);
    if (countBytes.size() < 2) return false;
    const quint32 count = number(countBytes, 0, 2);
    const QByteArray entries = file.read(12LL * count);
    for (qsizetype at = 0; at + 12 <= entries.size(); at += 12)
        if (number(entries, static_cast<int>(at), 2) == kDngVersionTag) return true;
    return false;
}

// Whether libraw's identification found a raw picture within the
// program's limits.
bool withinLimits(const LibRaw& raw) {
    const libraw_image_sizes_t& sizes = raw.imgdata.sizes;
    if (sizes.raw_width == 0 || sizes.raw_height == 0 || sizes.width == 0 || sizes.height == 0) return false;
    return static_cast<long long>(sizes.raw_width) * sizes.raw_height <= kMaxPicturePixels;
}

std::unique_ptr<LibRaw> newRaw() {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    raw->imgdata.params.max_raw_memory_mb = kMaxRawMegabytes;
    return raw;
}

// A LibRaw that has identified the whole file, with the program's limits;
// null when it did not or read past the file's end meanwhile.
std::unique_ptr<LibRaw> openedRaw(FileStream& stream) {
    std::unique_ptr<LibRaw> raw = newRaw();
    if (raw->open_datastream(&stream) != LIBRAW_SUCCESS || stream.readPastTheEnd() || !withinLimits(*raw))
        return {};
    return raw;
}

class CameraRawPicture : public CodecPicture {
public:
    CameraRawPicture(BufferedFile& file, QByteArray preview, bool previewIsJpeg, bool previewInAdobeRgb,
                     QSize previewStored, QSize developed, int flip, std::string contentType)
        : file_(file),
          preview_(std::move(preview)),
          previewIsJpeg_(previewIsJpeg),
          previewInAdobeRgb_(previewInAdobeRgb),
          previewStored_(previewStored),
          developed_(developed),
          flip_(flip),
          contentType_(std::move(contentType)) {}

    [[nodiscard]] QSize size() const override {
        return previewIsThePicture() ? turned(previewStored_) : turned(developed_);
    }
    [[nodiscard]] std::string contentType() const override { return contentType_; }

    [[nodiscard]] QImage decodeScaled(QSize target) const override {
        if (target.isEmpty()) return {};
        const QSize preview = turned(previewStored_);
        if (!preview.isEmpty() && preview.width() >= target.width() && preview.height() >= target.height())
            return scaledSmoothly(
                upright(decodePreview(flipTurnsSideways(flip_) ? target.transposed() : target), flip_),
                target);
        return scaledSmoothly(developHalfSize(), target);
    }

private:
    // At least half the raw picture's size each way, as large as its
    // development at half size.
    [[nodiscard]] bool previewIsThePicture() const {
        if (previewStored_.isEmpty()) return false;
        const int previewShort = std::min(previewStored_.width(), previewStored_.height());
        const int previewLong = std::max(previewStored_.width(), previewStored_.height());
        return previewShort >= std::min(developed_.width(), developed_.height()) &&
               previewLong >= std::max(developed_.width(), developed_.height());
    }

    [[nodiscard]] QSize turned(QSize stored) const {
        return flipTurnsSideways(flip_) ? stored.transposed() : stored;
    }

    // The stored preview at `stored` pixels, a JPEG decoded at a reduced
    // size where that suffices, in the colours it records.
    [[nodiscard]] QImage decodePreview(QSize stored) const {
        QImage image = decodePreviewPixels(stored);
        // A camera set to Adobe RGB writes its previews in it, most without
        // a profile of their own: the RAW file's Exif says so.
        if (previewInAdobeRgb_ && !image.isNull() && !image.colorSpace().isValid())
            image.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
        return image;
    }

    [[nodiscard]] QImage decodePreviewPixels(QSize stored) const {
        if (!previewIsJpeg_) {
            const QImage bitmap(reinterpret_cast<const uchar*>(preview_.constData()), previewStored_.width(),
                                previewStored_.height(), previewStored_.width() * 3, QImage::Format_RGB888);
            return bitmap.scaled(stored, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        QBuffer buffer;
        buffer.setData(preview_);
        if (!buffer.open(QIODevice::ReadOnly)) return {};
        QImageReader reader(&buffer, "jpeg");
        reader.setAutoDetectImageFormat(false);
        // The RAW file's orientation is the one applied.
        reader.setAutoTransform(false);
        reader.setQuality(kReadQuality);
        reader.setScaledSize(stored);
        QImage image;
        if (!reader.read(&image)) return {};
        return image;
    }

    // The raw picture demosaiced at half its size, upright, with the
    // camera's white balance.
    [[nodiscard]] QImage developHalfSize() const {
        FileStream stream(file_);
        const std::unique_ptr<LibRaw> raw = openedRaw(stream);
        if (!raw) return {};
        raw->imgdata.params.half_size = 1;
        raw->imgdata.params.use_camera_wb = 1;
        raw->imgdata.params.output_bps = 8;
        stream.readPastTheEnd();
        if (raw->unpack() != LIBRAW_SUCCESS || stream.readPastTheEnd()) return {};
        if (raw->dcraw_process() != LIBRAW_SUCCESS) return {};
        int error = 0;
        const std::unique_ptr<libraw_processed_image_t, ProcessedFree> image(
            raw->dcraw_make_mem_image(&error));
        if (!image || error != LIBRAW_SUCCESS || image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 ||
            image->bits != 8)
            return {};
        const QSize size(image->width, image->height);
        if (size.isEmpty() || static_cast<long long>(image->data_size) < 3LL * size.width() * size.height())
            return {};
        return QImage(image->data, size.width(), size.height(), size.width() * 3, QImage::Format_RGB888)
            .copy();
    }

    BufferedFile& file_;
    QByteArray preview_;
    bool previewIsJpeg_;
    bool previewInAdobeRgb_;
    QSize previewStored_;
    QSize developed_;
    int flip_;
    std::string contentType_;
};

// The size of the JPEG `bytes` as its header gives it, if the JPEG decoder
// may take it on at all; empty otherwise.
QSize jpegSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    const JpegDecodeCost cost = jpegDecodeCost(buffer, kMaxJpegPasses);
    if (cost.coefficientBytes > kMaxJpegCoefficientBytes || cost.blockVisits > kMaxJpegPasses * cost.blocks)
        return {};
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isEmpty() || static_cast<long long>(size.width()) * size.height() > kMaxPicturePixels) return {};
    return size;
}

// Whether the boxes of an ISO base media file (a Canon CR3) lie within the
// file and within each other, each at least its own header, down to
// `depth` levels: libraw's reader of these files runs forever on a box
// that claims more than there is.
bool boxesWithin(BufferedFile& file, qint64 start, qint64 end, int depth) {
    qint64 at = start;
    while (at < end) {
        if (end - at < 8 || !file.seek(at)) return false;
        const QByteArray header = file.read(16);
        if (header.size() < 8) return false;
        auto big = [&](int from, int count) {
            quint64 value = 0;
            for (int i = 0; i < count; ++i)
                value = (value << 8) | static_cast<unsigned char>(header[from + i]);
            return value;
        };
        quint64 size = big(0, 4);
        qint64 headerSize = 8;
        if (size == 1) {
            if (header.size() < 16) return false;
            size = big(8, 8);
            headerSize = 16;
        } else if (size == 0) {
            size = static_cast<quint64>(end - at);  // to the end of what holds it
        }
        if (size < static_cast<quint64>(headerSize) || size > static_cast<quint64>(end - at)) return false;
        const QByteArray type = header.mid(4, 4);
        const bool container = type == "moov" || type == "trak" || type == "mdia" || type == "minf" ||
                               type == "stbl" || type == "dinf" || type == "uuid";
        // A uuid box holds its 16-byte identifier before what it contains.
        const qint64 inner = headerSize + (type == "uuid" ? 16 : 0);
        if (container && depth > 0 && static_cast<qint64>(size) > inner &&
            !boxesWithin(file, at + inner, at + static_cast<qint64>(size), depth - 1)) {
            // A uuid box need not hold boxes; the others must.
            if (type != "uuid") return false;
        }
        at += static_cast<qint64>(size);
    }
    return at == end;
}

}  // namespace

CameraRawOpening openCameraRawPicture(BufferedFile& file, bool tiffSignature) {
    // The signature that tells some makers' formats apart, padded so that
    // any part of it can be compared.
    file.seek(0);
    QByteArray head = file.peek(32);
    head.resize(32, '\0');
    if (head.mid(4, 8) == "ftypcrx " && !boxesWithin(file, 0, file.size(), 8)) return {nullptr, true};
    FileStream stream(file);
    const std::unique_ptr<LibRaw> raw = newRaw();
    const bool identified = raw->open_datastream(&stream) == LIBRAW_SUCCESS && !stream.readPastTheEnd();
    const libraw_iparams_t& camera = raw->imgdata.idata;
    CameraRawOpening opening;
    opening.cameraRaw = !tiffSignature || (identified && (camera.dng_version != 0 || camera.filters != 0));
    // A DNG that libraw cannot read is still no plain TIFF.
    if (!identified && tiffSignature) opening.cameraRaw = recordsDngVersion(file);
    if (!identified || !opening.cameraRaw || !withinLimits(*raw)) return opening;

    // libraw names the largest preview the file holds.
    QByteArray preview;
    QSize previewStored;
    bool previewIsJpeg = false;
    const libraw_thumbnail_t& thumbnail = raw->imgdata.thumbnail;
    stream.readPastTheEnd();
    if (thumbnail.tlength > 0 && thumbnail.tlength <= static_cast<unsigned long long>(file.size()) &&
        raw->unpack_thumb() == LIBRAW_SUCCESS && !stream.readPastTheEnd() && thumbnail.thumb) {
        preview = QByteArray(thumbnail.thumb, static_cast<qsizetype>(thumbnail.tlength));
        if (thumbnail.tformat == LIBRAW_THUMBNAIL_JPEG) {
            previewIsJpeg = true;
            previewStored = jpegSize(preview);
        } else if (thumbnail.tformat == LIBRAW_THUMBNAIL_BITMAP && thumbnail.twidth > 0 &&
                   thumbnail.theight > 0 && 3LL * thumbnail.twidth * thumbnail.theight <= preview.size()) {
            previewStored = QSize(thumbnail.twidth, thumbnail.theight);
        }
        if (previewStored.isEmpty()) preview.clear();
    }

    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    const QSize developed(std::max(1, sizes.width / 2), std::max(1, sizes.height / 2));
    const std::string contentType =
        rawContentType(camera, std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
    // Exif's colour space, or Uncalibrated with the interoperability
    // index R03, as cameras record Adobe RGB.
    const bool previewInAdobeRgb = raw->imgdata.color.ExifColorSpace == LIBRAW_COLORSPACE_AdobeRGB;
    opening.picture =
        std::make_unique<CameraRawPicture>(file, std::move(preview), previewIsJpeg, previewInAdobeRgb,
                                           previewStored, developed, sizes.flip, contentType);
    return opening;
}

}  // namespace sorvane
