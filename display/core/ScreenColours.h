#pragma once

#include <QByteArray>
#include <QColorSpace>

namespace sorvane {

// The colours that pictures are drawn in: those of the screen's own ICC
// profile, where the desktop gives one that Little CMS can convert into,
// and sRGB otherwise.
class ScreenColours {
public:
    // sRGB.
    ScreenColours();

    // The colours of the screen profile `profile`; sRGB when it is empty,
    // or not an RGB profile that pictures can be converted into.
    [[nodiscard]] static ScreenColours ofProfile(const QByteArray& profile);

    // The screen's profile; empty for sRGB.
    [[nodiscard]] const QByteArray& profile() const { return profile_; }

    // The screen's colours as a Qt colour space: sRGB, or the profile's,
    // invalid (holding its bytes) when Qt cannot apply it.
    [[nodiscard]] const QColorSpace& space() const { return space_; }

private:
    QByteArray profile_;
    QColorSpace space_;
};

// The screen's colours that every picture is decoded in from then on; sRGB
// until set. The program sets them once at start, before the first picture
// is decoded, so that every decoded picture it keeps is in the same
// colours. Safe to read on any thread.
void setScreenColours(const ScreenColours& colours);
[[nodiscard]] ScreenColours screenColours();

}  // namespace sorvane
