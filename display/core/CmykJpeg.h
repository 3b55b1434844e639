#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// The embedded colour profile of the JPEG open in `file` when the JPEG is
// CMYK or YCCK (as printers' and Photoshop's files are) and the profile is
// a CMYK one; empty otherwise. Reads the headers only, and leaves the
// position where it was.
[[nodiscard]] QByteArray cmykJpegProfile(QIODevice& file);

// The CMYK or YCCK JPEG open in `file`, decoded at the smallest of the
// decoder's reduced sizes that covers `stored` (in the stored orientation),
// its colours converted with `profile` to sRGB by Little CMS. Null when it
// does not decode.
[[nodiscard]] QImage decodeCmykJpeg(QIODevice& file, const QByteArray& profile, QSize stored);

}  // namespace sorvane
