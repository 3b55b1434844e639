#include "about/rules/NumberFormat.h"

#include <cstdio>

namespace sorvane {

namespace {

constexpr std::uint64_t Kilo = 1024;
constexpr std::uint64_t Mega = 1024 * 1024;

// |value| without overflow at the most negative value.
std::uint64_t magnitude(std::int64_t value) {
    return value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
}

// magnitude / divisor rounded to the nearest whole number, halves up.
std::uint64_t roundedQuotient(std::uint64_t magnitude, std::uint64_t divisor) {
    std::uint64_t quotient = magnitude / divisor;
    return quotient + (magnitude % divisor >= (divisor + 1) / 2 ? 1 : 0);
}

// magnitude / Mega in hundredths, halves up.
std::uint64_t roundedHundredthsOfMega(std::uint64_t magnitude) {
    std::uint64_t whole = magnitude / Mega;
    std::uint64_t rest = magnitude % Mega;
    return whole * 100 + (rest * 100 + Mega / 2) / Mega;
}

std::string grouped(std::uint64_t number, const std::string& separator) {
    std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}

}  // namespace

std::string FormatBytes(std::uint8_t kind, std::int64_t value, const NumberSeparators& separators) {
    std::uint64_t size = magnitude(value);
    // The shown number in units of its last digit.
    std::uint64_t shown = kind <= 1   ? size
                          : kind == 2 ? roundedQuotient(size, Kilo)
                                      : roundedHundredthsOfMega(size);
    std::string number;
    if (kind <= 2) {
        number = grouped(shown, separators.thousands);
    } else {
        const auto hundredths = static_cast<char>(shown % 100);
        const std::string cents{static_cast<char>('0' + hundredths / 10),
                                static_cast<char>('0' + hundredths % 10)};
        number = grouped(shown / 100, separators.thousands) + separators.decimal + cents;
    }
    // A negative value that rounds to zero shows no sign, as "#,##0" does.
    std::string text = (value < 0 && shown != 0 ? "-" : "") + number;
    switch (kind) {
        case 0:
            return text;
        case 1:
            return text + " B";
        case 2:
            return text + " KB";
        default:
            return text + " MB";
    }
}

std::string FormatSeconds(std::int64_t seconds) {
    long long hours = seconds / 3600;
    long long minutes = (seconds / 60) % 60;
    long long rest = seconds % 60;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%2.2lld:%2.2lld", hours, minutes, rest);
    return text;
}

}  // namespace sorvane
