#pragma once

#include <optional>

#include <sys/stat.h>

#include "platform/FileIdentity.h"

namespace sorvane::platform {

// The identity that `status` gives, when it is that of a regular file.
[[nodiscard]] std::optional<FileIdentity> identityOfStatus(const struct stat& status);

}  // namespace sorvane::platform
