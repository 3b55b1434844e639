#include "platform/qt/linux/XcbScreenProfile.h"

#include <cstdlib>
#include <memory>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include "platform/qt/ScreenProfile.h"
#include "platform/qt/linux/XcbAtoms.h"

namespace sorvane::platform {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// Screen profiles are a few kilobytes to a few hundred; a property beyond
// this is not one.
constexpr std::uint32_t kMostProfileBytes = 16U << 20;

}  // namespace

QByteArray IccProfileOfRootWindow(xcb_connection_t* connection) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) return {};
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup == nullptr) return {};
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0) return {};
    // Asked only if it exists: a property of an atom that nobody made is
    // not set.
    const xcb_atom_t atom = AtomNamed(connection, "_ICC_PROFILE", true);
    if (atom == XCB_ATOM_NONE) return {};
    // The length is counted in 32-bit units; all of it in one reply.
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screens.data->root, atom,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kMostProfileBytes / 4),
                               nullptr));
    if (!property || property->format != 8 || property->bytes_after != 0) return {};
    const int length = xcb_get_property_value_length(property.get());
    if (length <= 0) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())), length);
}

// The profile of the X server Qt is connected to; none on other platforms
// (Wayland, the offscreen one).
QByteArray ScreenIccProfile() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr) return {};
    return IccProfileOfRootWindow(x11->connection());
}

}  // namespace sorvane::platform
