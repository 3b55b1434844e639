#include "display/core/ScaledWebp.h"

#include <memory>

#include <QColorSpace>
#include <QSysInfo>

#include <webp/decode.h>
#include <webp/demux.h>

namespace sorvane {

namespace {

// The file is fed to libwebp a piece at a time: a read that fails (a
// decode no longer wanted) stops it between two pieces, and no more than a
// piece of the file is held beside libwebp's own buffer.
constexpr qint64 kPieceBytes = 256 * 1024;
// Where the header and the colour profile, which come before the picture
// data, are looked for; a profile that reaches further is not used.
constexpr qsizetype kMostHeadBytes = 4 * 1024 * 1024;

const std::uint8_t* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const std::uint8_t*>(data.constData());
}

// The next piece of the file; false at its end or when a read fails.
bool readPiece(QIODevice& file, QByteArray& piece, bool& failed) {
    piece.resize(kPieceBytes);
    const qint64 got = file.read(piece.data(), kPieceBytes);
    failed = got < 0;
    piece.resize(got > 0 ? got : 0);
    return got > 0;
}

enum class Head { Complete, NeedsMore, NoProfile };

// The colour profile in the file's ICCP chunk, once the bytes read so far
// settle whether there is one.
Head profileOf(const QByteArray& head, QByteArray& profile) {
    const WebPData data{bytesOf(head), static_cast<std::size_t>(head.size())};
    WebPDemuxState state = WEBP_DEMUX_PARSING_HEADER;
    WebPDemuxer* demuxer = WebPDemuxPartial(&data, &state);
    if (demuxer == nullptr) return state == WEBP_DEMUX_PARSE_ERROR ? Head::NoProfile : Head::NeedsMore;
    Head result = Head::NoProfile;
    if ((WebPDemuxGetI(demuxer, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) != 0) {
        WebPChunkIterator chunk{};
        if (WebPDemuxGetChunk(demuxer, "ICCP", 1, &chunk) != 0) {
            profile = QByteArray(reinterpret_cast<const char*>(chunk.chunk.bytes),
                                 static_cast<qsizetype>(chunk.chunk.size));
            WebPDemuxReleaseChunkIterator(&chunk);
            result = Head::Complete;
        } else if (state != WEBP_DEMUX_DONE) {
            result = Head::NeedsMore;
        }
    }
    WebPDemuxDelete(demuxer);
    return result;
}

struct DecoderDeleter {
    void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

}  // namespace

std::optional<QImage> decodeWebpScaled(QIODevice& file, QSize target) {
    if (!file.seek(0)) return QImage();
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) return std::nullopt;

    // The first pieces, until they hold the features and the profile.
    QByteArray head;
    QByteArray piece;
    bool failed = false;
    QByteArray profile;
    for (;;) {
        const bool more = readPiece(file, piece, failed);
        if (failed) return QImage();
        head += piece;
        const VP8StatusCode features =
            WebPGetFeatures(bytesOf(head), static_cast<std::size_t>(head.size()), &config.input);
        if (features != VP8_STATUS_OK && features != VP8_STATUS_NOT_ENOUGH_DATA) return QImage();
        const bool settled = features == VP8_STATUS_OK &&
                             (profileOf(head, profile) != Head::NeedsMore || head.size() >= kMostHeadBytes);
        if (settled) break;
        if (!more) {
            if (features != VP8_STATUS_OK) return QImage();
            break;
        }
    }
    if (config.input.has_animation != 0) return std::nullopt;

    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return QImage();
    config.options.use_scaling = 1;
    config.options.scaled_width = target.width();
    config.options.scaled_height = target.height();
    // Premultiplied ARGB words, byte by byte as the machine stores them.
    config.output.colorspace = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? MODE_bgrA : MODE_Argb;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = static_cast<int>(image.bytesPerLine());
    config.output.u.RGBA.size = static_cast<std::size_t>(image.sizeInBytes());
    const std::unique_ptr<WebPIDecoder, DecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
    if (!decoder) return QImage();

    VP8StatusCode status = WebPIAppend(decoder.get(), bytesOf(head), static_cast<std::size_t>(head.size()));
    head = QByteArray();
    while (status == VP8_STATUS_SUSPENDED) {
        if (!readPiece(file, piece, failed)) break;
        status = WebPIAppend(decoder.get(), bytesOf(piece), static_cast<std::size_t>(piece.size()));
    }
    WebPFreeDecBuffer(&config.output);
    // Cut short, damaged, or no longer wanted: nothing of it is shown.
    if (status != VP8_STATUS_OK) return QImage();
    // The colours as the file records them, for the conversion to sRGB.
    if (!profile.isEmpty()) image.setColorSpace(QColorSpace::fromIccProfile(profile));
    return image;
}

}  // namespace sorvane
