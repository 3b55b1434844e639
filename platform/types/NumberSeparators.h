#pragma once

#include <string>

namespace sorvane::platform {

// The digit-group and decimal separators of a locale, each one character
// (possibly several bytes in UTF-8).
struct NumberSeparators {
    std::string thousands = ",";
    std::string decimal = ".";
};

}  // namespace sorvane::platform
