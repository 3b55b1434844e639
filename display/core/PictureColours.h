#pragma once

#include <QColorSpace>
#include <QImage>

namespace sorvane {

// `image` converted from the colour space it records (an embedded ICC
// profile, a PNG's chromaticities and gamma) to sRGB, which the screen is
// taken to show. Unchanged when it records none or sRGB, or one that Qt's
// colour spaces cannot apply exactly (a CMYK or grey profile, a lookup
// table).
[[nodiscard]] QImage inSrgb(QImage image);

// The colour space of an ICC profile; invalid when Qt cannot apply it.
[[nodiscard]] QColorSpace colourSpaceOfIcc(const QByteArray& profile);

// The colour space that an H.273 description (as HEIF's nclx and video
// streams give it) names by its primaries and transfer codes; invalid for
// those that Qt cannot apply (HDR transfers among them).
[[nodiscard]] QColorSpace colourSpaceOfCodes(int primaries, int transfer);

}  // namespace sorvane
