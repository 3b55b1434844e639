#include "platform/UserLocale.h"

#include <clocale>

namespace sorvane::platform {

// The C library's current numeric locale: the program takes the user's at
// start.
NumberSeparators UserNumberSeparators() {
    NumberSeparators separators;
    const std::lconv* conventions = std::localeconv();
    if (conventions != nullptr) {
        if (conventions->thousands_sep != nullptr && conventions->thousands_sep[0] != '\0')
            separators.thousands = conventions->thousands_sep;
        if (conventions->decimal_point != nullptr && conventions->decimal_point[0] != '\0')
            separators.decimal = conventions->decimal_point;
    }
    return separators;
}

}  // namespace sorvane::platform
