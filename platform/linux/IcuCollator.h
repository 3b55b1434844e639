#pragma once

#include <string>
#include <string_view>

#include "platform/Collator.h"

struct UCollator;
struct USet;

namespace sorvane::platform {

// ICU collation over case-folded text: case goes, width and kana type stay.
// All levels up to the identical one count, since Japanese keeps those two
// beyond the tertiary level; the higher levels only decide ties. Text that is not valid UTF-8 is read with
// U+FFFD for each bad sequence, so it still sorts; callers that must keep
// such names apart compare their bytes as well.
class IcuCollator final : public Collator {
public:
    // `locale` as ICU names it ("en_US", "ja_JP"); nullptr for ICU's default,
    // which it takes from LC_ALL, LC_COLLATE or LANG.
    explicit IcuCollator(const char* locale);
    ~IcuCollator() override;
    IcuCollator(const IcuCollator&) = delete;
    IcuCollator& operator=(const IcuCollator&) = delete;

    [[nodiscard]] std::string sortKey(std::string_view text) const override;
    void appendSortKey(std::string_view text, std::string& keys) const override;
    [[nodiscard]] bool splitsAt(std::string_view text, std::size_t position) const override;
    // The locale whose rules ICU actually applies.
    [[nodiscard]] std::string actualLocale() const;

private:
    UCollator* collator_ = nullptr;  // nullptr when ICU could not open one
    // Characters that may join with a neighbour (contractions, combining
    // marks); nullptr when no split is ever safe (backward secondary order).
    USet* unsafe_ = nullptr;
};

}  // namespace sorvane::platform
