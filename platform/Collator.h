#pragma once

#include <string>
#include <string_view>

namespace sorvane::platform {

// The user's locale order, case-insensitive: letter case is folded, while
// width and kana type stay significant. Two texts compare equal exactly
// when their keys are equal; keys compare by their bytes.
class Collator {
public:
    virtual ~Collator() = default;
    [[nodiscard]] virtual std::string sortKey(std::string_view text) const = 0;
};

// The collator for the locale the environment names.
[[nodiscard]] const Collator& userCollator();

}  // namespace sorvane::platform
