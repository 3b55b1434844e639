#pragma once

namespace sorvane::platform {

// The application-wide wait cursor, over every window of the program, and
// back to the cursor each window sets for itself.
void ShowWaitCursor();
void ShowDefaultCursor();

}  // namespace sorvane::platform
