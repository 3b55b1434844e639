#include "platform/qt/linux/XcbTaskbarEntry.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include "platform/qt/TaskbarEntry.h"
#include "platform/qt/linux/XcbAtoms.h"

namespace sorvane::platform {

void RequestSkipTaskbar(xcb_connection_t* connection, std::uint32_t window, bool skip) {
    xcb_atom_t state = AtomNamed(connection, "_NET_WM_STATE");
    xcb_atom_t skipTaskbar = AtomNamed(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || setup == nullptr) return;

    // The window manager's protocol for a mapped window: a client message to
    // the root window, 1 adding and 0 removing the state, 1 naming an
    // ordinary application as the source.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = state;
    message.data.data32[0] = skip ? 1 : 0;
    message.data.data32[1] = skipTaskbar;
    message.data.data32[3] = 1;
    xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// X11 window managers take the request through _NET_WM_STATE_SKIP_TASKBAR.
void SetTaskbarEntryHidden(QWidget* window, bool hidden) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || window == nullptr || !window->isVisible()) return;
    // The offscreen platform offers the interface without a connection.
    if (x11->connection() == nullptr) return;
    RequestSkipTaskbar(x11->connection(), static_cast<std::uint32_t>(window->winId()), hidden);
}

}  // namespace sorvane::platform
