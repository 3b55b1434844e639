#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/UserFolders.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/TempTree.h"

namespace sorvane::platform {
namespace {

// GLib keeps the home and configuration folders it first sees for the
// process's life, so the whole program gets one home of its own, set before
// any test asks; each test writes its own user-dirs file into it.
test::PrivateHome& privateHome() { return test::PrivateHome::forProcess(); }
[[maybe_unused]] const bool homeIsSet = (privateHome(), true);

// `relative` under the home.
std::string inHome(const std::string& relative) { return "home/" + relative; }

// Leaves the home as empty as it was found.
void emptyHome() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(privateHome().home()))
        std::filesystem::remove_all(entry.path(), ignored);
}

void writeUserDirs(const std::string& content) {
    privateHome().tree().writeFile(inHome(".config/user-dirs.dirs"), content);
}

struct DocumentsCase {
    const char* name;
    const char* userDirs;    // content of user-dirs.dirs; nullptr: no file
    const char* makeFolder;  // relative to home, or nullptr
    const char* makeFile;    // relative to home, or nullptr
    const char* expected;    // relative to home; "" for none
};

void PrintTo(const DocumentsCase& c, std::ostream* os) { *os << c.name; }

class DocumentsFolder : public ::testing::TestWithParam<DocumentsCase> {
protected:
    void TearDown() override { emptyHome(); }
};

void expectDocumentsFolder(const DocumentsCase& c) {
    test::TempTree& tree = privateHome().tree();
    if (c.userDirs != nullptr) writeUserDirs(c.userDirs);
    if (c.makeFolder != nullptr) tree.makeFolder(inHome(c.makeFolder));
    if (c.makeFile != nullptr) tree.writeFile(inHome(c.makeFile));
    const std::string expected = *c.expected == '\0' ? std::string() : tree.path(inHome(c.expected));
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::Personal), expected);
}

TEST_P(DocumentsFolder, IsTheUsersXdgDocumentsFolderWhenItExists) { expectDocumentsFolder(GetParam()); }

// Where no user-dirs file names a documents folder. GLib keeps a folder that
// it once read through its reloads, so these cases run before any that names
// one (plain tests run before parameterised ones), each from an empty home.
TEST(DocumentsFolderUnnamed, IsDocumentsUnderTheHomeWhenThatIsAFolder) {
    const DocumentsCase cases[] = {
        {"NoEntryNoDocuments", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "Music", nullptr, ""},
        {"NoEntryDefaultName", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "Documents", nullptr, "Documents"},
        {"NoFileDefaultName", nullptr, "Documents", nullptr, "Documents"},
        {"NoFileDefaultNameIsAFile", nullptr, nullptr, "Documents", ""},
        {"NoFileNoDocuments", nullptr, "Pictures", nullptr, ""},
    };
    for (const DocumentsCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectDocumentsFolder(c);
        emptyHome();
    }
}

INSTANTIATE_TEST_SUITE_P(
    UserDirs, DocumentsFolder,
    ::testing::Values(
        DocumentsCase{"UnderHome", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "Dokumente", nullptr,
                      "Dokumente"},
        DocumentsCase{"AmongOthersWithComments",
                      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
                      "My Papers", nullptr, "My Papers"},
        DocumentsCase{"TrailingSlashDropped", "XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n", "Docs", nullptr, "Docs"},
        DocumentsCase{"NotUtf8Bytes", "XDG_DOCUMENTS_DIR=\"$HOME/\xE6\x96\x87\xFF\"\n", "\xE6\x96\x87\xFF",
                      nullptr, "\xE6\x96\x87\xFF"},
        DocumentsCase{"MissingFolder", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", nullptr, nullptr, ""},
        DocumentsCase{"FileNotFolder", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", nullptr, "Docs", ""},
        DocumentsCase{"NamedOneWinsOverDefaultName", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Documents",
                      nullptr, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DocumentsFolderAbsolute, AbsolutePathOutsideHome) {
    test::TempTree elsewhere;
    const std::string folder = elsewhere.makeFolder("papers");
    writeUserDirs("XDG_DOCUMENTS_DIR=\"" + folder + "\"\n");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::Personal), folder);
    // Read anew at every call: a changed file is seen at once.
    writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/none\"\n");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::Personal), "");
}

}  // namespace
}  // namespace sorvane::platform
