#pragma once

#include "platform/PathRules.h"

// The path rules of the Windows port. They build and are tested on every
// system, so that the port finds them proven.
namespace sorvane::platform {

// Delimiter '\', drive separator ':', names compared without regard to
// case, for the ANSI code page whose lead bytes `isLeadByte` tells.
[[nodiscard]] PathRules windowsPathRules(PathRules::LeadBytePredicate isLeadByte);

// Whether `byte` leads a double-byte character of code page 932 (Shift
// JIS): 0x81-0x9F and 0xE0-0xFC. Its second byte may be 0x5C, the '\'.
[[nodiscard]] bool isCodePage932LeadByte(unsigned char byte);

// windowsPathRules for code page 932.
[[nodiscard]] const PathRules& windowsCodePage932PathRules();

}  // namespace sorvane::platform
