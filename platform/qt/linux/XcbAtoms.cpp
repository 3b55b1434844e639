/*
 * Sends one intern request per call and waits for its reply, so each lookup costs a round trip to
 * the X server.
 */
#include "platform/qt/linux/XcbAtoms.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sorvane::platform {

xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name, bool onlyIfExists) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        connection, onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // xcb allocates the reply with malloc and leaves it to the caller; after a failed request this
    // frees null, which does nothing.
    std::free(reply);
    return atom;
}

}  // namespace sorvane::platform
