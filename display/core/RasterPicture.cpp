#include "display/core/RasterPicture.h"

#include <optional>
#include <string_view>

#include <QColorSpace>
#include <QImageIOHandler>
#include <QImageReader>
#include <QTransform>

#include "display/core/BufferedFile.h"
#include "display/core/CameraRawPicture.h"
#include "display/core/CmykJpeg.h"
#include "display/core/CodecPicture.h"
#include "display/core/HeifPicture.h"
#include "display/core/JpegColours.h"
#include "display/core/JpegDecodeCost.h"
#include "display/core/JxlPicture.h"
#include "display/core/PictureColours.h"
#include "display/core/PngProfile.h"
#include "display/core/ScaledDecoders.h"
#include "platform/ReadOnlyFile.h"

namespace sorvane {

namespace {

// At or above the JPEG reader's high-quality threshold its reduced-size
// decoding uses the accurate transform and finishes with a smooth scale.
constexpr int kReadQuality = 75;

// Enough for the largest picture that is decoded at all, with four bytes a
// pixel; Qt's own default would refuse large panoramas.
constexpr int kAllocationLimitMegabytes = 1024;

using Transformations = QImageIOHandler::Transformations;

// Qt's smooth scaling spoils translucent pixels of 16-bit-per-channel
// pictures (a 16-bit PNG or TIFF with alpha comes out washed out), so those
// are brought to eight bits first, in place, and scaled from there.
bool scalesBadly(QImage::Format format) {
    return format == QImage::Format_RGBA64 || format == QImage::Format_RGBA64_Premultiplied;
}

bool turnsSideways(Transformations t) { return t.testFlag(QImageIOHandler::TransformationRotate90); }

// Maps the stored picture onto the upright one, in the order Qt applies a
// recorded orientation: mirror and flip first, then a quarter turn clockwise.
QTransform uprightFromStored(Transformations t, QSize stored) {
    QTransform mirror(t.testFlag(QImageIOHandler::TransformationMirror) ? -1 : 1, 0, 0,
                      t.testFlag(QImageIOHandler::TransformationFlip) ? -1 : 1,
                      t.testFlag(QImageIOHandler::TransformationMirror) ? stored.width() : 0,
                      t.testFlag(QImageIOHandler::TransformationFlip) ? stored.height() : 0);
    if (!turnsSideways(t)) return mirror;
    return mirror * QTransform(0, 1, -1, 0, stored.height(), 0);
}

// `stored` turned upright by the recorded orientation, in Qt's order.
QImage upright(QImage stored, Transformations t) {
    if (stored.isNull()) return {};
    if (t.testFlag(QImageIOHandler::TransformationMirror) || t.testFlag(QImageIOHandler::TransformationFlip))
        stored = stored.mirrored(t.testFlag(QImageIOHandler::TransformationMirror),
                                 t.testFlag(QImageIOHandler::TransformationFlip));
    if (turnsSideways(t)) stored = stored.transformed(QTransform().rotate(90));
    return stored;
}

// The decoder of a format that a codec library reads, on `file`. A TIFF
// may be a camera RAW (DNG and most makers' formats are TIFF files), which
// libraw tells by what the file holds: `taken` is then true, and a RAW that
// does not read is no picture, not a TIFF.
std::unique_ptr<CodecPicture> openCodecPicture(PictureFormat format, BufferedFile& file, bool& taken) {
    taken = format.codec != PictureCodec::Qt;
    switch (format.codec) {
        case PictureCodec::Heif:
            return openHeifPicture(file, format.contentType);
        case PictureCodec::JpegXl:
            return openJxlPicture(file);
        case PictureCodec::CameraRaw:
            return openCameraRawPicture(file, false).picture;
        case PictureCodec::Qt:
            if (std::string_view(format.qtFormat) == "tiff") {
                CameraRawOpening raw = openCameraRawPicture(file, true);
                taken = raw.cameraRaw;
                return std::move(raw.picture);
            }
            break;
    }
    return {};
}

}  // namespace

struct RasterPicture::OpenFile {
    BufferedFile file;
    // The format's own decoder, reading `file`, for the formats that no Qt
    // reader decodes; null for the others.
    std::unique_ptr<CodecPicture> codec;
    QByteArray qtFormat;
    Transformations transformation;
    QSize storedSize;
    // The CMYK profile of a CMYK JPEG that carries one, which its pixels
    // are converted with; Qt's reader, used otherwise, ignores it.
    QByteArray cmykProfile;
    // The colours that the file records where Qt's reader does not look
    // or that it leaves off the picture: a PNG's profile that Qt's colour
    // spaces cannot apply (as a colour space holding its bytes; its JPEG
    // reader keeps such a one), or Adobe RGB for a JPEG that says so in
    // its Exif alone, as cameras write them. Invalid for none.
    QColorSpace coloursLeftOff;

    // `image` as decoded, with the colours that Qt's reader left off.
    QImage withColoursLeftOff(QImage image) const {
        if (!image.isNull() && recordsColours(coloursLeftOff) && !recordsColours(image.colorSpace()))
            image.setColorSpace(coloursLeftOff);
        return image;
    }

    // A fresh reader from the file's start for each decode, forced to the
    // recognised format so that no other decoder ever sees the file.
    std::unique_ptr<QImageReader> reader() {
        file.seek(0);
        auto result = std::make_unique<QImageReader>(&file, qtFormat);
        result->setAutoDetectImageFormat(false);
        result->setAutoTransform(true);
        result->setQuality(kReadQuality);
        // Qt's GIF reader draws the frames onto the logical screen, which
        // can be far larger than the size it reports: what is decoded is
        // kept to the picture that was measured.
        if (std::string_view(qtFormat) == "gif" && !storedSize.isEmpty())
            result->setClipRect(QRect(QPoint(0, 0), storedSize));
        return result;
    }

    [[nodiscard]] QImage read(QImageReader& reader) const {
        QImage image;
        // A failed read may leave rows that were never written; only a
        // reader that reports success (a truncated JPEG does, with the
        // missing rows filled) is drawn.
        if (!reader.read(&image)) return {};
        // A palette shorter than the indices that its pixels use (a BMP
        // may have one) is read past by Qt's painting: such indices are
        // transparent, as Qt's own conversions make them.
        if (image.format() == QImage::Format_Indexed8 && image.colorCount() < 256) {
            QList<QRgb> colours = image.colorTable();
            colours.resize(256, 0);
            image.setColorTable(colours);
        }
        return image;
    }
};

RasterPicture::RasterPicture() = default;
RasterPicture::~RasterPicture() = default;
RasterPicture::RasterPicture(RasterPicture&&) noexcept = default;
RasterPicture& RasterPicture::operator=(RasterPicture&&) noexcept = default;

void RasterPicture::release() { file_.reset(); }

// Colours are converted to the screen's at the size drawn, after the reduction,
// where it costs least.
QImage RasterPicture::decodeScaled(QSize target) const {
    if (!file_) return {};
    return inScreenColours(file_->withColoursLeftOff(decodeScaledAsRecorded(target)), screenColours());
}

QImage RasterPicture::decodeRegion(QRect region) const {
    if (!file_) return {};
    return inScreenColours(file_->withColoursLeftOff(decodeRegionAsRecorded(region)), screenColours());
}

QImage RasterPicture::decodeScaledAsRecorded(QSize target) const {
    if (!file_ || target.isEmpty()) return {};
    if (file_->codec) return file_->codec->decodeScaled(target);
    if (!file_->cmykProfile.isEmpty()) {
        const QSize stored = turnsSideways(file_->transformation) ? target.transposed() : target;
        return scaledSmoothly(
            upright(decodeCmykJpeg(file_->file, file_->cmykProfile, stored), file_->transformation), target);
    }
    const QSize stored = turnsSideways(file_->transformation) ? target.transposed() : target;
    file_->file.seek(0);
    if (std::optional<QImage> direct =
            decodeScaledDirectly(std::string_view(file_->qtFormat), file_->file, stored)) {
        if (direct->isNull() || file_->transformation == QImageIOHandler::TransformationNone) return *direct;
        return direct->transformed(uprightFromStored(file_->transformation, stored));
    }
    auto reader = file_->reader();
    // A reader that cannot scale has QImageReader scale what it decoded,
    // before the palette of a picture with a short one is made safe to
    // convert: it is decoded whole here and scaled after.
    if (scalesBadly(reader->imageFormat()) || !reader->supportsOption(QImageIOHandler::ScaledSize)) {
        QImage image = file_->read(*reader);
        if (image.isNull()) return {};
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    reader->setScaledSize(stored);
    return file_->read(*reader);
}

QImage RasterPicture::decodeRegionAsRecorded(QRect region) const {
    if (!file_) return {};
    region &= QRect(QPoint(0, 0), size_);
    if (region.isEmpty()) return {};
    if (file_->codec) return file_->codec->decodeRegion(region);
    if (!file_->cmykProfile.isEmpty()) {
        const QImage whole = upright(decodeCmykJpeg(file_->file, file_->cmykProfile, file_->storedSize),
                                     file_->transformation);
        if (whole.size() != size_) return {};
        return whole.copy(region);
    }
    auto reader = file_->reader();
    if (region != QRect(QPoint(0, 0), size_)) {
        const QTransform storedFromUpright =
            uprightFromStored(file_->transformation, file_->storedSize).inverted();
        reader->setClipRect(storedFromUpright.mapRect(QRectF(region)).toAlignedRect() &
                            QRect(QPoint(0, 0), file_->storedSize));
    }
    return file_->read(*reader);
}

RasterPicture LoadRasterPicture(const std::string& path) {
    return LoadRasterPictureFrom(platform::ReadOnlyFile::open(path));
}

RasterPicture LoadRasterPictureFrom(platform::ReadOnlyFile file, const std::atomic<bool>* abandon) {
    RasterPicture picture;
    auto open = std::make_unique<RasterPicture::OpenFile>();
    if (!open->file.openFile(std::move(file))) return picture;
    open->file.abandonWhenSet(abandon);
    // Some readers take the whole file into memory (WebP) or read it to its
    // end before the first frame (GIF): a huge file must not reach them.
    if (open->file.size() > kMaxPictureFileBytes) return picture;
    const PictureFormat format = sniffPictureFormat(open->file.peek(kSniffBytes));
    if (format.kind != PictureKind::Raster) {
        picture.kind_ = format.kind;
        picture.contentType_ = format.contentType;
        return picture;
    }

    bool taken = false;
    open->codec = openCodecPicture(format, open->file, taken);
    if (taken && !open->codec) return picture;
    if (open->codec) {
        picture.kind_ = PictureKind::Raster;
        picture.size_ = open->codec->size();
        picture.contentType_ = open->codec->contentType();
        picture.file_ = std::move(open);
        return picture;
    }

    // Set once, before the first reader on any thread.
    [[maybe_unused]] static const bool limitSet = [] {
        QImageReader::setAllocationLimit(kAllocationLimitMegabytes);
        return true;
    }();
    open->qtFormat = format.qtFormat;
    auto reader = open->reader();
    QSize stored = reader->size();
    // Qt's BMP reader gives the height of a picture stored top down as the
    // file records it, negative; it decodes it upright.
    if (stored.height() < 0) stored.setHeight(-stored.height());
    if (stored.isEmpty() || static_cast<long long>(stored.width()) * stored.height() > kMaxPicturePixels)
        return picture;
    open->storedSize = stored;
    open->transformation = reader->transformation();
    reader.reset();
    // A JPEG of several scans needs memory for all its coefficients even
    // when drawn small, which the reader's limit does not see, and work for
    // every block in each scan: a tiny file can claim either.
    if (std::string_view(format.qtFormat) == "jpeg") {
        const JpegDecodeCost cost = jpegDecodeCost(open->file, kMaxJpegPasses);
        if (cost.coefficientBytes > kMaxJpegCoefficientBytes ||
            cost.blockVisits > kMaxJpegPasses * cost.blocks)
            return picture;
        JpegColours colours = jpegColours(open->file);
        open->cmykProfile = std::move(colours.cmykProfile);
        if (colours.adobeRgbByExif) open->coloursLeftOff = QColorSpace(QColorSpace::AdobeRgb);
    }
    if (std::string_view(format.qtFormat) == "png") {
        if (const QByteArray profile = pngProfile(open->file); !profile.isEmpty()) {
            QColorSpace space = colourSpaceOfIcc(profile);
            if (!space.isValid()) open->coloursLeftOff = std::move(space);
        }
    }

    picture.kind_ = PictureKind::Raster;
    picture.size_ = turnsSideways(open->transformation) ? stored.transposed() : stored;
    picture.contentType_ = format.contentType;
    picture.file_ = std::move(open);
    return picture;
}

}  // namespace sorvane
