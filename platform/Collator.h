#pragma once

#include <string>
#include <string_view>

namespace sorvane::platform {

// The user's locale order, case-insensitive: letter case is folded, while
// width and kana type stay significant (on Windows the order of
// CompareStringW with LOCALE_USER_DEFAULT and NORM_IGNORECASE alone). Two texts compare equal exactly
// when their keys are equal; keys compare by their bytes.
class Collator {
public:
    virtual ~Collator() = default;
    [[nodiscard]] virtual std::string sortKey(std::string_view text) const = 0;
    // Appends the key of `text` to `keys`: the same bytes as sortKey, without
    // a string of its own for each key.
    virtual void appendSortKey(std::string_view text, std::string& keys) const { keys += sortKey(text); }
    // Whether texts that all begin with the first `position` bytes of `text`
    // may be keyed by what follows alone: such partial keys then order and
    // equate them exactly as their whole keys do. Asked for each text, since
    // it depends on the text's first character after the split as well.
    [[nodiscard]] virtual bool splitsAt(std::string_view text, std::size_t position) const {
        (void)text;
        (void)position;
        return false;
    }
};

// The collator for the locale the environment names.
[[nodiscard]] const Collator& userCollator();

}  // namespace sorvane::platform
