#include "display/core/ScaledWebp.h"

#include <QtEndian>

#include <QColorSpace>

#include <webp/decode.h>
#include <webp/demux.h>

namespace sorvane {

std::optional<QImage> decodeWebpScaled(QIODevice& file, QSize target) {
    // libwebp decodes from memory; the file's size is bounded before this.
    const QByteArray data = file.readAll();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    const auto size = static_cast<std::size_t>(data.size());
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) return std::nullopt;
    if (WebPGetFeatures(bytes, size, &config.input) != VP8_STATUS_OK) return QImage();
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
    const VP8StatusCode status = WebPDecode(bytes, size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return QImage();
    // The colours as the file records them (its ICCP chunk), for the
    // conversion to sRGB.
    const WebPData whole{bytes, size};
    if (WebPDemuxer* demuxer = WebPDemux(&whole)) {
        WebPChunkIterator chunk{};
        if (WebPDemuxGetChunk(demuxer, "ICCP", 1, &chunk) != 0) {
            image.setColorSpace(QColorSpace::fromIccProfile(QByteArray(
                reinterpret_cast<const char*>(chunk.chunk.bytes), static_cast<qsizetype>(chunk.chunk.size))));
            WebPDemuxReleaseChunkIterator(&chunk);
        }
        WebPDemuxDelete(demuxer);
    }
    return image;
}

}  // namespace sorvane
