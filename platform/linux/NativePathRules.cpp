/*
 * Makes the POSIX rules the native path rules on Linux.
 */
#include "platform/PathRules.h"

namespace sorvane::platform {

const PathRules& nativePathRules() { return PathRules::posix(); }

}  // namespace sorvane::platform
