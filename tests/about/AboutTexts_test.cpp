/*
 * Checks the about window's texts as plain string functions: the caption, the names and folder cut
 * from the executable's path, and the mail link. The link tests put awkward file names in the
 * subject and decode the link again with GLib, so a name that broke out into another field would
 * show.
 */
#include "about/core/AboutTexts.h"

#include <ostream>
#include <string>

#include <glib.h>
#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(AboutTexts, DeriveFromTheExecutablesPath) {
    EXPECT_EQ(InfoFormCaption("Sorvane", "0.8.3.10"), "Sorvane Ver.0.8.3.10 - InfoForm");
    EXPECT_EQ(InfoFormCaption("Sorvane", ""), "Sorvane Ver. - InfoForm");
    EXPECT_EQ(ExecutableFileName("/opt/x/My.Viewer.exe"), "My.Viewer.exe");
    EXPECT_EQ(ShortcutName("/opt/x/My.Viewer.exe"), "My.Viewer");
    EXPECT_EQ(ShortcutName("/usr/bin/Sorvane"), "Sorvane");
    // A dot that begins the name starts no extension, so the name stays whole; elsewhere the last
    // dot counts, and My.Viewer.exe loses just .exe.
    EXPECT_EQ(ShortcutName("/opt/.Sorvane"), ".Sorvane");
    EXPECT_EQ(ShortcutName("/opt/v1.2/Sorvane"), "Sorvane") << "a dot in the folder is no extension";
    EXPECT_EQ(ExecutableFolder("/opt/x/Sorvane"), "/opt/x/");
    EXPECT_EQ(ExecutableFolder("/Sorvane"), "/");
    EXPECT_EQ(MailLink("me@example.org", "My.Viewer.exe"),
              "MailTo:me@example.org?subject=from [My.Viewer.exe] user");
}

struct MailCase {
    const char* name;
    std::string fileName;
    // Copied from fileName unless a case gives its own, which needs fileName to be declared first.
    std::string shownName = fileName;  // as the subject shows it
};

void PrintTo(const MailCase& c, std::ostream* out) { *out << c.name; }

class MailLinkToTheMaker : public ::testing::TestWithParam<MailCase> {};

// Read back the way a mail program does: the query after the first '?',
// split at '&', each value percent-decoded; no fragment.
TEST_P(MailLinkToTheMaker, CarriesTheFileNameInTheSubjectAlone) {
    std::string link = MailLink("me@example.org", GetParam().fileName);
    const std::string head = "MailTo:me@example.org?";
    ASSERT_EQ(link.substr(0, head.size()), head) << link;
    std::string query = link.substr(head.size());
    // A raw separator from the file name would end the subject early, or start a second field or a
    // fragment.
    EXPECT_EQ(query.find_first_of("#?&"), std::string::npos) << link;
    GHashTable* fields = g_uri_parse_params(query.c_str(), -1, "&", G_URI_PARAMS_NONE, nullptr);
    ASSERT_NE(fields, nullptr) << link;
    EXPECT_EQ(g_hash_table_size(fields), 1u) << link;
    const auto* subject = static_cast<const char*>(g_hash_table_lookup(fields, "subject"));
    // A missing field reads as (none), so the check fails with a message and no string is built
    // from null.
    EXPECT_EQ(std::string(subject != nullptr ? subject : "(none)"),
              "from [" + GetParam().shownName + "] user");
    // The looked-up subject belongs to this table, so the table goes last.
    g_hash_table_unref(fields);
}

INSTANTIATE_TEST_SUITE_P(
    FileNames, MailLinkToTheMaker,
    ::testing::Values(MailCase{"Plain", "Sorvane"}, MailCase{"Dotted", "My.Viewer.exe"},
                      MailCase{"Attachment", "x&attach=/etc/passwd"},
                      MailCase{"MoreRecipients", "x&cc=a@b.c&to=d@e.f"}, MailCase{"Fragment", "x#y"},
                      MailCase{"Percent", "100%25 %zz %"}, MailCase{"QuestionMark", "x?body=hi"},
                      MailCase{"Blanks", "my viewer"}, MailCase{"Brackets", "[x]] user&"},
                      MailCase{"Plus", "a+b"}, MailCase{"LineBreak", "x\r\nBcc: a@b.c"},
                      MailCase{"Japanese", "写真"}, MailCase{"NotUtf8", "a\xff\xfe", "a\uFFFD\uFFFD"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MailLink, LeavesAPlainNameAsItStands) {
    EXPECT_EQ(MailLink("me@example.org", "My.Viewer.exe"),
              "MailTo:me@example.org?subject=from [My.Viewer.exe] user");
    // Escaping covers the inserted name alone: its blank turns into %20, the blank after "from"
    // stays.
    EXPECT_EQ(MailLink("me@example.org", "a b&c"), "MailTo:me@example.org?subject=from [a%20b%26c] user");
}

}  // namespace
}  // namespace sorvane
