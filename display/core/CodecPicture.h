#pragma once

#include <memory>
#include <string>

#include <QImage>
#include <QRect>
#include <QSize>

namespace sorvane {

class BufferedFile;

// A picture that a codec library decodes rather than a Qt image reader
// (HEIF, AVIF, JPEG XL, camera RAW). It reads from the file it was opened
// on, which outlives it. Sizes are those of the upright picture.
class CodecPicture {
public:
    virtual ~CodecPicture() = default;

    [[nodiscard]] virtual QSize size() const = 0;
    // The MIME type of what the file holds, as shared-mime-info names it.
    [[nodiscard]] virtual std::string contentType() const = 0;
    // The whole upright picture scaled smoothly to `target`; null when it
    // does not decode.
    [[nodiscard]] virtual QImage decodeScaled(QSize target) const = 0;
    // The part `region` (within size()) at the picture's own size. The
    // codecs decode whole pictures, so by default the whole is decoded and
    // the part copied from it.
    [[nodiscard]] virtual QImage decodeRegion(QRect region) const;
};

// `image` scaled smoothly to `target`, brought to premultiplied alpha first
// (Qt's smooth scaling of straight alpha bleeds the colour of transparent
// pixels into their neighbours). `image` unchanged when it has that size.
[[nodiscard]] QImage scaledSmoothly(QImage image, QSize target);

}  // namespace sorvane
