// Opening folders, files and addresses through the desktop's handlers: a
// home of its own whose handlers for folders and text, for web addresses
// and for mail links are test programs that note what they were given and
// the folder they started in.
#include "platform/ShellOpen.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/LaunchedPrograms.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/TempTree.h"

namespace sorvane::platform {
namespace {

enum class Handler { None, Opener, Browser, Mailer };

// GIO reads the desktop's folders once per process, so one desktop serves
// every test of the program (also under --gtest_repeat).
struct TestDesktop {
    TestDesktop()
        : opener(test::PrivateHome::forProcess().addRecordingApplication("test-opener",
                                                                         {"inode/directory", "text/plain"})),
          browser(test::PrivateHome::forProcess().addRecordingApplication(
              "test-browser", {"x-scheme-handler/http", "x-scheme-handler/https"}, "%u")),
          mailer(test::PrivateHome::forProcess().addRecordingApplication(
              "test-mailer", {"x-scheme-handler/mailto"}, "%u")) {}

    [[nodiscard]] const test::RecordingApplication* of(Handler handler) const {
        switch (handler) {
            case Handler::Opener:
                return &opener;
            case Handler::Browser:
                return &browser;
            case Handler::Mailer:
                return &mailer;
            case Handler::None:
                break;
        }
        return nullptr;
    }

    test::LaunchedPrograms launched;
    test::RecordingApplication opener;
    test::RecordingApplication browser;
    test::RecordingApplication mailer;
};

const TestDesktop& testDesktop() {
    static const TestDesktop desktop;
    return desktop;
}
const bool desktopIsSet = (testDesktop(), true);

std::string realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string result = real != nullptr ? real : "";
    std::free(real);
    return result;
}

std::string currentFolder() { return realPath("."); }

// A path is taken under the test's tree, as given (relative) from inside
// the tree, or as an address; the handler is given `handedOver` (an
// address as it is, a path under the tree) and starts in `startedIn` (under
// the tree), or where this program runs when that is null.
enum class Given { PathInTree, PathFromInsideTree, Address };

struct OpenCase {
    const char* name;
    Given given;
    const char* target;
    Handler handler;
    const char* handedOver;
    const char* startedIn;
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class ShellOpenTest : public testing::TestWithParam<OpenCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktopIsSet);
        for (Handler h : {Handler::Opener, Handler::Browser, Handler::Mailer}) testDesktop().of(h)->clear();
        tree.makeFolder("albums/2024 summer");
        tree.writeFile("notes/read me.txt", "plain text\n");
        tree.writeFile("notes/10:30 call.txt", "plain text\n");
        tree.writeFile("caf\xE9 notes/\xFF\xFE list .txt", "plain text\n");
        here = currentFolder();
    }

    void TearDown() override {
        if (!here.empty()) {
            EXPECT_EQ(::chdir(here.c_str()), 0);
        }
    }

    test::TempTree tree;
    std::string here;
};

// The target goes to the one handler for its kind, untouched, and the
// handler starts in the path's own folder; nothing else is ever started.
// Every program started is waited for, so that a wrong one has written its
// note before the notes are read.
TEST_P(ShellOpenTest, StartsTheOneHandlerForTheTargetWhereItBelongs) {
    const OpenCase& c = GetParam();
    std::string target = c.target;
    if (c.given == Given::PathInTree) target = tree.path(c.target);
    if (c.given == Given::PathFromInsideTree) {
        ASSERT_EQ(::chdir(tree.root().c_str()), 0);
    }
    const std::string startFolder = currentFolder();

    ShellOpen(target);

    const test::RecordingApplication* expected = testDesktop().of(c.handler);
    if (expected != nullptr) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !expected->folders().empty(); }, 10000))
            << "no handler started";
    }
    ASSERT_TRUE(test::LaunchedPrograms::waitUntilAllEnded()) << "a started program never ended";
    for (Handler other : {Handler::Opener, Handler::Browser, Handler::Mailer}) {
        if (other == c.handler) continue;
        EXPECT_FALSE(testDesktop().of(other)->started()) << testDesktop().of(other)->arguments();
    }
    if (expected == nullptr) return;
    const std::string handedOver =
        c.given == Given::Address ? std::string(c.handedOver) : realPath(tree.root()) + "/" + c.handedOver;
    EXPECT_EQ(expected->arguments(), handedOver + "\n");
    const std::string startedIn = c.startedIn != nullptr ? realPath(tree.path(c.startedIn)) : startFolder;
    EXPECT_EQ(expected->folders(), startedIn + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ShellOpenTest,
    testing::Values(
        OpenCase{"FolderWithItsTrailingSlash", Given::PathInTree, "albums/2024 summer/", Handler::Opener,
                 "albums/2024 summer", "albums/2024 summer"},
        OpenCase{"FolderWithoutTrailingSlash", Given::PathInTree, "albums/2024 summer", Handler::Opener,
                 "albums/2024 summer", "albums"},
        OpenCase{"File", Given::PathInTree, "notes/read me.txt", Handler::Opener, "notes/read me.txt",
                 "notes"},
        OpenCase{"PathWithAColon", Given::PathInTree, "notes/10:30 call.txt", Handler::Opener,
                 "notes/10:30 call.txt", "notes"},
        OpenCase{"RelativePathWithAColon", Given::PathFromInsideTree, "notes/10:30 call.txt", Handler::Opener,
                 "notes/10:30 call.txt", "notes"},
        OpenCase{"RelativePath", Given::PathFromInsideTree, "notes/read me.txt", Handler::Opener,
                 "notes/read me.txt", "notes"},
        OpenCase{"PathWithBlanksAndBytesBeyondUtf8", Given::PathInTree, "caf\xE9 notes/\xFF\xFE list .txt",
                 Handler::Opener, "caf\xE9 notes/\xFF\xFE list .txt", "caf\xE9 notes"},
        OpenCase{"WebAddress", Given::Address, "https://example.org/a/b?c=d&e=f#g", Handler::Browser,
                 "https://example.org/a/b?c=d&e=f#g", nullptr},
        OpenCase{"PlainWebAddress", Given::Address, "http://example.org/", Handler::Browser,
                 "http://example.org/", nullptr},
        OpenCase{"WebAddressWithUpperCaseScheme", Given::Address, "HTTPS://example.org/Page",
                 Handler::Browser, "https://example.org/Page", nullptr},
        OpenCase{"MailLink", Given::Address, "mailto:someone@example.org?subject=Hello", Handler::Mailer,
                 "mailto:someone@example.org?subject=Hello", nullptr},
        OpenCase{"MailLinkWithMixedCaseScheme", Given::Address, "MailTo:someone@example.org", Handler::Mailer,
                 "mailto:someone@example.org", nullptr},
        OpenCase{"UnknownScheme", Given::Address, "x-sorvane-unknown:thing", Handler::None, nullptr, nullptr},
        OpenCase{"MissingFile", Given::PathInTree, "notes/missing.txt", Handler::None, nullptr, nullptr},
        OpenCase{"Empty", Given::Address, "", Handler::None, nullptr, nullptr}),
    [](const testing::TestParamInfo<OpenCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane::platform
