#pragma once

#include <xcb/xcb.h>

namespace sorvane::platform {

// The atom named `name` on `connection`, made when the server has none yet,
// or with `onlyIfExists` only looked up; XCB_ATOM_NONE when there is none
// or no answer.
[[nodiscard]] xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name, bool onlyIfExists = false);

}  // namespace sorvane::platform
