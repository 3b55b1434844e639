#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// The CMYK or YCCK JPEG open in `file`, decoded at the smallest of the
// decoder's reduced sizes that covers `stored` (in the stored orientation),
// its colours converted with `profile` to sRGB by Little CMS. Null when it
// does not decode.
[[nodiscard]] QImage decodeCmykJpeg(QIODevice& file, const QByteArray& profile, QSize stored);

}  // namespace sorvane
