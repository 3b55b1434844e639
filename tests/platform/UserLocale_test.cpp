/*
 * Checks the separators given for numbers when the locale has no group separator.
 */
#include "platform/UserLocale.h"

#include <clocale>
#include <string>

#include <gtest/gtest.h>

namespace sorvane::platform {
namespace {

TEST(UserNumberSeparators, FallBackToCommaAndPointWhereTheLocaleGivesNone) {
    // Copied into a string because a later setlocale call may overwrite what the pointer refers
    // to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    const NumberSeparators separators = UserNumberSeparators();
    EXPECT_EQ(separators.thousands, ",");  // the C locale has no group separator
    EXPECT_EQ(separators.decimal, ".");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace sorvane::platform
