/*
 * Feeds characters to TypeAhead at made-up times, so pauses are tested without waiting, and checks
 * the text gathered after each one.
 */
#include "ui/TypeAhead.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

class TypeAheadTest : public testing::Test {
protected:
    QString typeAt(const char* text, std::chrono::milliseconds at) {
        // Times count from one hour after the clock's epoch, so -1h is the epoch itself.
        return typeAhead.add(QString::fromLatin1(text), TypeAhead::Clock::time_point(1h + at));
    }
    TypeAhead typeAhead;
};

TEST_F(TypeAheadTest, GathersCharactersTypedInQuickSuccession) {
    EXPECT_EQ(typeAt("/", 0ms), "/");
    EXPECT_EQ(typeAt("h", 100ms), "/h");
    EXPECT_EQ(typeAt("o", 599ms), "/ho") << "499 ms after the one before";
}

TEST_F(TypeAheadTest, StartsAfreshAfterAPauseOf500Ms) {
    typeAt("/", 0ms);
    // A gap of exactly 500 ms already counts as a pause.
    EXPECT_EQ(typeAt("h", 500ms), "h");
    EXPECT_EQ(typeAt("o", 1400ms), "o");
}

TEST_F(TypeAheadTest, FirstCharacterStartsAfreshWhateverTheClock) { EXPECT_EQ(typeAt("x", -1h), "x"); }

}  // namespace
}  // namespace sorvane
