#pragma once

#include <QByteArray>
#include <QImage>

#include <lcms2.h>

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

// The Little CMS transform from pixels `from` (a Little CMS pixel type) of
// the ICC profile `source` to pixels `to` of the RGB profile `target`,
// either sRGB when empty; perceptual, alpha copied where both pixel types
// have it, safe to apply on several threads at once. Building one from a
// profile of lookup tables takes longer than applying it to a drawn
// picture: each thread keeps the last few it built, and the transform
// stays valid until that thread has built a few others. Null when Little
// CMS cannot build it.
[[nodiscard]] cmsHTRANSFORM keptTransform(const QByteArray& source, cmsUInt32Number from,
                                          const QByteArray& target, cmsUInt32Number to);

// Whether Little CMS converts pictures into the colours of `profile`: an
// RGB profile of a screen, a printer or a colour space.
[[nodiscard]] bool convertsInto(const QByteArray& profile);

}  // namespace sorvane
