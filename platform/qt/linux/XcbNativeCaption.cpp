#include "platform/qt/NativeCaption.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include "platform/qt/linux/XcbAtoms.h"

namespace sorvane::platform {

// Qt writes the legacy WM_NAME as given; only the name that window
// managers read first gets the fallback, so that one is written again.
void WriteEmptyNativeCaption(const QWidget& window) {
    if (window.internalWinId() == 0 || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return;
    static const xcb_atom_t netWmName = AtomNamed(connection, "_NET_WM_NAME");
    static const xcb_atom_t utf8String = AtomNamed(connection, "UTF8_STRING");
    if (netWmName == XCB_ATOM_NONE || utf8String == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.internalWinId()),
                        netWmName, utf8String, 8, 0, nullptr);
    xcb_flush(connection);
}

}  // namespace sorvane::platform
