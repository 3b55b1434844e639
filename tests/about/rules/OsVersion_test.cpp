/*
 * Checks how facts about a Windows version are turned into text, using facts filled in by hand so
 * that no system is queried. Small builders make an OsVersionFacts for the NT or the 9x family,
 * and modifiers change one field of a copy. A table runs these through the detailed wording; the
 * tests after it cover the shortened display form, the basic wording, the fallback from one to the
 * other, and which extra facts are needed at all. Texts are compared whole, so doubled, missing
 * and trailing blanks count.
 */
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "about/rules/OsVersion.h"

namespace sorvane {
namespace {

struct VersionCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters and digits.
    const char* name;
    OsVersionFacts facts;
    const char* detailed;
};

// GoogleTest finds this through the namespace of VersionCase, so the two must stay together.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

// Facts as from the extended query. Product type 1 leads to the workstation wordings, 3 to the
// server ones, and 2 to a text without an edition.
OsVersionFacts nt(std::uint32_t major, std::uint32_t minor, std::uint8_t productType, std::uint16_t suite,
                  std::string servicePack, std::uint32_t build) {
    OsVersionFacts facts;
    facts.query = OsVersionQuery::Extended;
    facts.platformId = 2;
    facts.major = major;
    facts.minor = minor;
    facts.productType = productType;
    // On servers 0x0080 gives Datacenter and 0x0002 Enterprise or Advanced; with both set (0x0082)
    // Datacenter wins. The Web edition is no plain bit test: 0x0400 gives it, but 0x0410 gives
    // Standard Edition. On XP with product type 1, 0x0200 means Home Edition.
    facts.suiteMask = suite;
    // The extended wording puts a blank before the service pack even if that is empty, hence the
    // two blanks before "(Build" in such rows.
    facts.servicePack = std::move(servicePack);
    // The detailed NT text shows only the low 16 bits: 0x00050A28 is cut to 0x0A28, which prints
    // as 2600.
    facts.build = build;
    return facts;
}

// The query is set after nt() because nt() marks its facts as Extended. Product type and suite
// mask stay 0, as the edition comes from productTypeText here. A nullopt stands for a text that
// could not be read and ends the detailed wording right after the family name. No blank is added
// before the service pack, so "4.0Service Pack 5" is the expected form.
OsVersionFacts basicNt(std::uint32_t major, std::uint32_t minor, std::optional<std::string> productTypeText,
                       std::string servicePack, std::uint32_t build) {
    OsVersionFacts facts = nt(major, minor, 0, 0, std::move(servicePack), build);
    facts.query = OsVersionQuery::Basic;
    facts.productTypeText = std::move(productTypeText);
    return facts;
}

// The minor number picks the product: 0 is 95, 10 is 98 and 90 is Millennium Edition. Another
// minor such as 20, or major 5, gives "Unknown".
OsVersionFacts win9x(std::uint32_t minor, std::string servicePack, std::uint32_t major = 4) {
    OsVersionFacts facts;
    facts.query = OsVersionQuery::Basic;
    facts.platformId = 1;
    facts.major = major;
    facts.minor = minor;
    // The release letter counts only as the second character: " B" and " C" turn 95 into OSR2 and
    // " A" turns 98 into 98 SE, while "C" alone changes nothing.
    facts.servicePack = std::move(servicePack);
    facts.build = 0x040A08AE;  // high word set, as that family reports it
    return facts;
}

// The flag turns "Service Pack 6" into "Service Pack 6a" on NT 4.0, whatever the case of the
// input; with Service Pack 5 it has no effect.
OsVersionFacts withHotfix(OsVersionFacts facts) {
    facts.hotfixPresent = true;
    return facts;
}

OsVersionFacts withQuery(OsVersionFacts facts, OsVersionQuery query) {
    facts.query = query;
    return facts;
}

// Works on a copy, so a test can go on using the facts it passed in.
OsVersionFacts withPlatform(OsVersionFacts facts, std::uint32_t platformId) {
    facts.platformId = platformId;
    return facts;
}

class DetailedText : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DetailedText, FollowsTheFamilyEditionAndServicePackRules) {
    EXPECT_EQ(DetailedOsVersionText(GetParam().facts), GetParam().detailed);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DetailedText,
    ::testing::Values(
        VersionCase{"XpProfessional", nt(5, 1, 1, 0, "Service Pack 2", 2600),
                    "Microsoft Windows XP Professional Service Pack 2 (Build 2600)"},
        VersionCase{"XpWithoutServicePack", nt(5, 1, 1, 0, "", 2600),
                    "Microsoft Windows XP Professional  (Build 2600)"},
        VersionCase{"XpHome", nt(5, 1, 1, 0x0200, "Service Pack 1", 2600),
                    "Microsoft Windows XP Home Edition Service Pack 1 (Build 2600)"},
        VersionCase{"Windows7", nt(6, 1, 1, 0, "Service Pack 1", 7601),
                    "Windows NT product family? Professional Service Pack 1 (Build 7601)"},
        VersionCase{"Nt53", nt(5, 3, 1, 0, "", 1), "Windows NT product family? Professional  (Build 1)"},
        VersionCase{"Server2003Web", nt(5, 2, 3, 0x0400, "Service Pack 1", 3790),
                    "Microsoft Windows .NET Server 2003 family, Web Edition Service Pack 1 (Build 3790)"},
        VersionCase{"Server2003BladeWithOtherBit", nt(5, 2, 3, 0x0410, "", 3790),
                    "Microsoft Windows .NET Server 2003 family, Standard Edition  (Build 3790)"},
        VersionCase{"Server2003Datacenter", nt(5, 2, 3, 0x0082, "", 3790),
                    "Microsoft Windows .NET Server 2003 family, Datacenter Edition  (Build 3790)"},
        VersionCase{"Server2003Enterprise", nt(5, 2, 3, 0x0002, "", 3790),
                    "Microsoft Windows .NET Server 2003 family, Enterprise Edition  (Build 3790)"},
        VersionCase{"Server2000Datacenter", nt(5, 0, 3, 0x0080, "Service Pack 4", 2195),
                    "Microsoft Windows 2000 Datacenter Server Service Pack 4 (Build 2195)"},
        VersionCase{"Server2000Advanced", nt(5, 0, 3, 0x0002, "", 2195),
                    "Microsoft Windows 2000 Advanced Server  (Build 2195)"},
        VersionCase{"Server2000", nt(5, 0, 3, 0, "", 2195), "Microsoft Windows 2000 Server  (Build 2195)"},
        VersionCase{"Nt4ServerEnterprise", nt(4, 0, 3, 0x0002, "Service Pack 5", 1381),
                    "Microsoft Windows NT Server 4.0, Enterprise Edition Service Pack 5 (Build 1381)"},
        VersionCase{"Nt4Server", nt(4, 0, 3, 0, "Service Pack 5", 1381),
                    "Microsoft Windows NT Server 4.0 Service Pack 5 (Build 1381)"},
        VersionCase{"DomainControllerHasNoEdition", nt(5, 0, 2, 0, "", 2195),
                    "Microsoft Windows 2000  (Build 2195)"},
        VersionCase{"Nt4Sp6aWithHotfix", withHotfix(nt(4, 0, 1, 0, "Service Pack 6", 1381)),
                    "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 1381)"},
        VersionCase{"Nt4Sp6WithoutHotfix", nt(4, 0, 1, 0, "Service Pack 6", 1381),
                    "Microsoft Windows NT Workstation 4.0 Service Pack 6 (Build 1381)"},
        VersionCase{"Nt4Sp6IgnoresCase", withHotfix(nt(4, 0, 1, 0, "SERVICE pack 6", 1381)),
                    "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 1381)"},
        VersionCase{"HotfixOnlyCountsForSp6", withHotfix(nt(4, 0, 1, 0, "Service Pack 5", 1381)),
                    "Microsoft Windows NT Workstation 4.0 Service Pack 5 (Build 1381)"},
        VersionCase{"BasicWinNt", basicNt(4, 0, "WinNT", "Service Pack 5", 1381),
                    "Microsoft Windows NT Workstation 4.0Service Pack 5 (Build 1381)"},
        VersionCase{"BasicLanmanNt", basicNt(4, 0, "lanmannt", "", 1381),
                    "Microsoft Windows NT Server 4.0 (Build 1381)"},
        VersionCase{"BasicServerNt", basicNt(4, 0, "ServerNT", "", 1381),
                    "Microsoft Windows NT Advanced Server 4.0 (Build 1381)"},
        VersionCase{"BasicOtherType", basicNt(4, 0, "Other", "", 1381),
                    "Microsoft Windows NT 4.0 (Build 1381)"},
        VersionCase{"BasicTypeComparedWhole", basicNt(4, 0, "WINNTX", "", 1381),
                    "Microsoft Windows NT 4.0 (Build 1381)"},
        VersionCase{"BasicTypeUnreadableStopsAfterFamily",
                    basicNt(4, 0, std::nullopt, "Service Pack 5", 1381), "Microsoft Windows NT "},
        VersionCase{"NtBuildCutTo16Bits", nt(5, 1, 1, 0, "", 0x00050A28),
                    "Microsoft Windows XP Professional  (Build 2600)"},
        VersionCase{"Windows95", win9x(0, ""), "Microsoft Windows 95 "},
        VersionCase{"Windows95Osr2C", win9x(0, " C"), "Microsoft Windows 95 OSR2 "},
        VersionCase{"Windows95Osr2B", win9x(0, " B"), "Microsoft Windows 95 OSR2 "},
        VersionCase{"Windows95LetterMustBeSecond", win9x(0, "C"), "Microsoft Windows 95 "},
        VersionCase{"Windows98", win9x(10, ""), "Microsoft Windows 98 "},
        VersionCase{"Windows98Se", win9x(10, " A"), "Microsoft Windows 98 SE "},
        VersionCase{"WindowsMe", win9x(90, ""), "Microsoft Windows Millennium Edition"},
        VersionCase{"Windows9xUnknownMinor", win9x(20, ""), "Unknown"},
        VersionCase{"Windows9xUnknownMajor", win9x(0, "", 5), "Unknown"},
        VersionCase{"Win32s", withPlatform(win9x(0, ""), 0), "Microsoft Win32s"},
        VersionCase{"UnknownPlatform", withPlatform(nt(5, 1, 1, 0, "", 2600), 3), "Unknown"},
        VersionCase{"NoQuery", withQuery(nt(5, 1, 1, 0, "", 2600), OsVersionQuery::None), "Unknown"}),
    [](const auto& row) { return std::string(row.param.name); });

// The match is case-sensitive and happens once: "Microsoft Microsoft X" keeps its second word, and
// a lower-case "microsoft" stays.
TEST(DisplayedText, RemovesOnlyTheFirstMicrosoftWithItsBlank) {
    EXPECT_EQ(DisplayedOsVersionText("Microsoft Windows 98 SE "), "Windows 98 SE ");
    EXPECT_EQ(DisplayedOsVersionText("Microsoft Windows"), "Windows");
    EXPECT_EQ(DisplayedOsVersionText("Windows NT product family? Professional  (Build 7601)"),
              "Windows NT product family? Professional  (Build 7601)");
    EXPECT_EQ(DisplayedOsVersionText("Microsoft Microsoft X"), "Microsoft X");
    EXPECT_EQ(DisplayedOsVersionText("microsoft Windows"), "microsoft Windows");
    EXPECT_EQ(DisplayedOsVersionText("Unknown"), "Unknown");
    EXPECT_EQ(DisplayedOsVersionText(DetailedOsVersionText(nt(5, 1, 1, 0, "Service Pack 2", 2600))),
              "Windows XP Professional Service Pack 2 (Build 2600)");
}

TEST(BasicText, PrintsTheWholeBuildAsSignedAndNamesThePlatform) {
    // This wording says "Windows 95" for the whole 9x platform, even for 4.10. The build is not
    // cut: 0x040A08AE prints as 67766446. The second blank after the colon belongs to the service
    // pack " A".
    EXPECT_EQ(BasicOsVersionText(win9x(10, " A")), "Windows 95 Version 4.10 (Build 67766446 :  A)");
    OsVersionFacts negative = nt(5, 1, 1, 0, "Service Pack 2", 0xFFFFFFFF);
    EXPECT_EQ(BasicOsVersionText(negative), "Windows NT Version 5.1 (Build -1 : Service Pack 2)");
    EXPECT_EQ(BasicOsVersionText(OsVersionFacts{}), "Windows 3.1 Version 0.0 (Build 0 : )");
    // An unknown platform leaves the name empty but keeps the blank after it.
    EXPECT_EQ(BasicOsVersionText(withPlatform(negative, 7)), " Version 5.1 (Build -1 : Service Pack 2)");
}

// The first callable feeds the detailed text and the second the basic one. A throw moves on to the
// next step, and the fixed text "Microsoft Windows" is what remains when both fail or none is
// given.
TEST(VersionFallbacks, DetailedThenBasicThenMicrosoftWindows) {
    auto xp = [] { return nt(5, 1, 1, 0, "Service Pack 2", 2600); };
    // The return type must be spelled out, since a lambda that only throws would otherwise return
    // void.
    auto failing = []() -> OsVersionFacts { throw std::runtime_error("query failed"); };
    EXPECT_EQ(GetOSVersionText({xp, failing}),
              "Microsoft Windows XP Professional Service Pack 2 (Build 2600)");
    EXPECT_EQ(GetOSVersionText({failing, xp}), "Windows NT Version 5.1 (Build 2600 : Service Pack 2)");
    EXPECT_EQ(GetOSVersionText({failing, [] { return OsVersionFacts{}; }}),
              "Windows 3.1 Version 0.0 (Build 0 : )");
    EXPECT_EQ(GetOSVersionText({failing, failing}), "Microsoft Windows");
    EXPECT_EQ(GetOSVersionText({}), "Microsoft Windows");
    // "Unknown" from a query that did not throw is a valid answer, so it does not fall back to the
    // basic text.
    EXPECT_EQ(GetOSVersionText({[] { return OsVersionFacts{}; }, failing}), "Unknown");
}

// The product type text is needed for basic NT facts only. The hotfix flag needs three things
// together: the NT platform, major version 4 and a service pack equal to "Service Pack 6" apart
// from case. The last three checks each break one of them.
TEST(RegistryFacts, AreNeededOnlyWhereTheRulesReadThem) {
    EXPECT_TRUE(NeedsProductTypeText(basicNt(4, 0, std::nullopt, "", 1381)));
    EXPECT_FALSE(NeedsProductTypeText(nt(4, 0, 1, 0, "", 1381)));
    EXPECT_FALSE(NeedsProductTypeText(win9x(10, "")));
    EXPECT_TRUE(NeedsHotfixFlag(nt(4, 0, 1, 0, "service pack 6", 1381)));
    EXPECT_FALSE(NeedsHotfixFlag(nt(4, 0, 1, 0, "Service Pack 6a", 1381)));
    EXPECT_FALSE(NeedsHotfixFlag(nt(5, 0, 1, 0, "Service Pack 6", 2195)));
    EXPECT_FALSE(NeedsHotfixFlag(withPlatform(nt(4, 0, 1, 0, "Service Pack 6", 950), 1)));
}

}  // namespace
}  // namespace sorvane
