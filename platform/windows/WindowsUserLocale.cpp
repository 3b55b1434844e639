#include "platform/UserLocale.h"

#include <windows.h>

#include "platform/windows_rules/WideText.h"

namespace sorvane::platform {

namespace {

std::string localeText(LCTYPE type) {
    wchar_t text[8] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 8);
    // The length counts the final NUL.
    return length > 1 ? utf8OfWide(std::wstring_view(text, static_cast<std::size_t>(length - 1)))
                      : std::string();
}

}  // namespace

// The separators the user chose in the region settings.
NumberSeparators UserNumberSeparators() {
    NumberSeparators separators;
    if (std::string thousands = localeText(LOCALE_STHOUSAND); !thousands.empty())
        separators.thousands = thousands;
    if (std::string decimal = localeText(LOCALE_SDECIMAL); !decimal.empty()) separators.decimal = decimal;
    return separators;
}

}  // namespace sorvane::platform
