#include "platform/PathRules.h"
#include "platform/windows_rules/WindowsPathRules.h"

namespace sorvane::platform {

// Paths are UTF-8 (WTF-8) bytes here, in which no byte of a multi-byte
// character is below 0x80: no lead-byte test is needed to keep a '\' or a
// ':' inside a character.
const PathRules& nativePathRules() {
    static const PathRules rules = windowsPathRules(nullptr);
    return rules;
}

}  // namespace sorvane::platform
