#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/UserFolders.h"
#include "tests/support/TempTree.h"

namespace sorvane::platform {
namespace {

// GLib keeps the home and configuration folders it first sees for the
// process's life, so the whole program gets one temporary home, set before
// any test asks; each test writes its own user-dirs file into it.
class TemporaryHome : public ::testing::Environment {
public:
    void SetUp() override {
        tree = std::make_unique<test::TempTree>();
        ::setenv("HOME", tree->root().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (tree->root() + "/.config").c_str(), 1);
    }
    void TearDown() override { tree.reset(); }

    static inline std::unique_ptr<test::TempTree> tree;
};

[[maybe_unused]] ::testing::Environment* const kHome = ::testing::AddGlobalTestEnvironment(new TemporaryHome);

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
    void TearDown() override {
        // Leave the home as empty as it was found.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(home().root()))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    static test::TempTree& home() { return *TemporaryHome::tree; }
};

void expectDocumentsFolder(const DocumentsCase& c) {
    test::TempTree& home = *TemporaryHome::tree;
    if (c.userDirs != nullptr) home.writeFile(".config/user-dirs.dirs", c.userDirs);
    if (c.makeFolder != nullptr) home.makeFolder(c.makeFolder);
    if (c.makeFile != nullptr) home.writeFile(c.makeFile);
    const std::string expected = *c.expected == '\0' ? std::string() : home.path(c.expected);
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
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(TemporaryHome::tree->root()))
            std::filesystem::remove_all(entry.path(), ignored);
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
    TemporaryHome::tree->writeFile(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + folder + "\"\n");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::Personal), folder);
    // Read anew at every call: a changed file is seen at once.
    TemporaryHome::tree->writeFile(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/none\"\n");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::Personal), "");
}

}  // namespace
}  // namespace sorvane::platform
