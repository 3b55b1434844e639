/*
 * Keeps one process-wide set of colours, copied in and out under a mutex, so a later set leaves
 * copies already taken unchanged.
 */
#include "display/core/ScreenColours.h"

#include <mutex>

#include "display/core/ProfileConversion.h"

namespace sorvane {

namespace {

std::mutex screenMutex;

// Starts as sRGB on first use; callers hold screenMutex while they use the reference.
ScreenColours& current() {
    static ScreenColours colours;
    return colours;
}

}  // namespace

ScreenColours::ScreenColours() : space_(QColorSpace::SRgb) {}

ScreenColours ScreenColours::ofProfile(const QByteArray& profile) {
    ScreenColours colours;
    if (profile.isEmpty() || !convertsInto(profile)) return colours;
    QColorSpace space = QColorSpace::fromIccProfile(profile);
    // A profile equal to sRGB is dropped, so profile() stays empty for it.
    if (space == colours.space_) return colours;
    colours.profile_ = profile;
    colours.space_ = std::move(space);
    return colours;
}

void setScreenColours(const ScreenColours& colours) {
    const std::lock_guard lock(screenMutex);
    current() = colours;
}

ScreenColours screenColours() {
    const std::lock_guard lock(screenMutex);
    return current();
}

}  // namespace sorvane
