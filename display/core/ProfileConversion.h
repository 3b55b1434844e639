#pragma once

#include <QByteArray>
#include <QImage>

namespace sorvane {

// `image` converted by Little CMS from the colours of the ICC profile
// `from` to those of the RGB profile `to` (sRGB when empty), for the
// profiles that Qt's colour spaces cannot apply (lookup tables, as
// printers', scanners' and some cameras' profiles are). An RGB profile
// converts any picture, at eight bits a channel, its alpha kept; a grey
// profile a greyscale one. The result records no colour space. Null when
// Little CMS cannot open either profile or `from` does not describe such
// pixels (a CMYK or Lab profile, a grey profile on colour pixels).
[[nodiscard]] QImage convertedFromProfile(const QImage& image, const QByteArray& from,
                                          const QByteArray& to = {});

// Whether Little CMS converts pictures into the colours of `profile`: an
// RGB profile of a screen, a printer or a colour space.
[[nodiscard]] bool convertsInto(const QByteArray& profile);

}  // namespace sorvane
