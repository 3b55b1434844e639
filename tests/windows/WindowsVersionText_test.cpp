/*
 * Holds the platform's operating system record against the text made from it. The first test reads
 * the record in its extended and basic forms and compares them, the second checks the product type
 * string, and the third rebuilds the displayed text from the same inputs.
 */
#include <string>

#include <gtest/gtest.h>

#include "about/core/WindowsVersionText.h"
#include "about/rules/OsVersion.h"
#include "platform/SystemFigures.h"

// The version text rules, at last on the system they describe.
namespace sorvane {
namespace {

TEST(WindowsVersionRecord, IsTheNtFamilysExtendedRecordAndItsBasicPart) {
    const OsVersionFacts extended = platform::ReadOsVersionRecord();
    EXPECT_EQ(extended.query, OsVersionQuery::Extended);
    EXPECT_EQ(extended.platformId, 2U);
    EXPECT_GE(extended.major, 5U);
    EXPECT_NE(extended.productType, 0U);

    const OsVersionFacts basic = platform::ReadOsVersionRecord(true);
    EXPECT_EQ(basic.query, OsVersionQuery::Basic);
    EXPECT_EQ(basic.major, extended.major);
    EXPECT_EQ(basic.minor, extended.minor);
    EXPECT_EQ(basic.build, extended.build);
    EXPECT_EQ(basic.servicePack, extended.servicePack);
    // The basic form has no fields for the suite mask and product type, so they stay zero even
    // though the extended read gave a product type.
    EXPECT_EQ(basic.suiteMask, 0U);
    EXPECT_EQ(basic.productType, 0U);
}

TEST(WindowsVersionRecord, TheRegistryNamesTheProductType) {
    const std::optional<std::string> productType = platform::ReadProductTypeText();
    // Ends the test here when there is no value, since the next check dereferences it.
    ASSERT_TRUE(productType.has_value());
    EXPECT_TRUE(*productType == "WinNT" || *productType == "ServerNT" || *productType == "LanmanNT")
        << *productType;
}

TEST(WindowsVersionText, NamesTheRunningSystemAndItsBuild) {
    const OsVersionFacts facts = platform::ReadOsVersionRecord();
    const std::string text = DisplayedWindowsVersionText();
    EXPECT_EQ(text.find("Microsoft "), std::string::npos) << text;
    // The low 16 bits are the build shown: 0x00010A28 would read as 2600.
    EXPECT_NE(text.find(" (Build " + std::to_string(facts.build & 0xFFFF) + ")"), std::string::npos) << text;
    // The same text as the rules make of the record directly.
    OsVersionFacts withRegistry = facts;
    // The further facts are read when the rules ask for them.
    if (NeedsProductTypeText(facts)) withRegistry.productTypeText = platform::ReadProductTypeText();
    if (NeedsHotfixFlag(facts)) withRegistry.hotfixPresent = platform::HotfixQ246009Present();
    EXPECT_EQ(text, DisplayedOsVersionText(DetailedOsVersionText(withRegistry)));
}

}  // namespace
}  // namespace sorvane
