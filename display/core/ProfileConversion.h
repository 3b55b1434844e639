#pragma once

#include <QByteArray>
#include <QImage>

namespace sorvane {

// `image` converted by Little CMS from the colours of the ICC profile
// `profile` to sRGB, for the profiles that Qt's colour spaces cannot apply
// (lookup tables, as printers', scanners' and some cameras' profiles are).
// An RGB profile converts any picture, at eight bits a channel, its alpha
// kept; a grey profile a greyscale one. Null when Little CMS cannot open
// the profile or it does not describe such pixels (a CMYK or Lab profile,
// a grey profile on colour pixels), or the pixels cannot be converted.
[[nodiscard]] QImage convertedFromProfile(const QImage& image, const QByteArray& profile);

}  // namespace sorvane
