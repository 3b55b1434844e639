#pragma once

#include <QColorSpace>
#include <QImage>

#include "display/core/ScreenColours.h"

namespace sorvane {

// `image` converted from the colour space it records (an embedded ICC
// profile, a PNG's chromaticities and gamma) to the screen's colours
// `screen`: by Qt's colour spaces where they apply both, by Little CMS
// where they cannot (lookup tables). A picture that records no colour
// space, or a profile that neither can apply to its pixels (a CMYK profile
// on RGB pixels, a damaged profile), is taken to be in sRGB: on an sRGB
// screen it is left as it is.
[[nodiscard]] QImage inScreenColours(QImage image, const ScreenColours& screen);

// `image` in sRGB, as inScreenColours on an sRGB screen.
[[nodiscard]] QImage inSrgb(QImage image);

// Whether `space` says anything of the colours: a colour space that Qt
// applies, or the bytes of a profile that it cannot.
[[nodiscard]] bool recordsColours(const QColorSpace& space);

// The colour space of an ICC profile; invalid when Qt cannot apply it, and
// then holding the profile's bytes all the same (iccProfile()), as Qt's
// readers record it.
[[nodiscard]] QColorSpace colourSpaceOfIcc(const QByteArray& profile);

// The colour space that an H.273 description (as HEIF's nclx and video
// streams give it) names by its primaries and transfer codes; invalid for
// those that Qt cannot apply (HDR transfers among them).
[[nodiscard]] QColorSpace colourSpaceOfCodes(int primaries, int transfer);

}  // namespace sorvane
