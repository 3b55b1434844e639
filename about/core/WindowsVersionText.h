#pragma once

#include <string>

namespace sorvane {

// The about window's version line on Windows: the version text rules over
// the system's own version record, the registry read only where the rules
// ask for it, with the first "Microsoft " removed. Elsewhere there is no
// record, and the rules' fallback text comes out.
[[nodiscard]] std::string DisplayedWindowsVersionText();

}  // namespace sorvane
