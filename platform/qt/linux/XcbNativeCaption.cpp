#include "platform/qt/NativeCaption.h"

#include <cstdlib>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace sorvane::platform {

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name, std::size_t length) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(length), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

// Qt writes the legacy WM_NAME as given; only the name that window
// managers read first gets the fallback, so that one is written again.
void WriteEmptyNativeCaption(const QWidget& window) {
    if (window.internalWinId() == 0 || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return;
    static const xcb_atom_t netWmName = atomNamed(connection, "_NET_WM_NAME", 12);
    static const xcb_atom_t utf8String = atomNamed(connection, "UTF8_STRING", 11);
    if (netWmName == XCB_ATOM_NONE || utf8String == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.internalWinId()),
                        netWmName, utf8String, 8, 0, nullptr);
    xcb_flush(connection);
}

}  // namespace sorvane::platform
