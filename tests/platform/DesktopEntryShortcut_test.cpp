/*
 * Makes desktop entries with CreateShortcut and reads them back through GLib, as key files and by
 * starting them, so that they are judged as a desktop would take them. For hostile paths the
 * program started is a script that writes down how it was called, and wrong quoting shows up as
 * another program, folder or argument. The other tests look at single keys, file modes,
 * replacement and failures. They all share one private home for the process, while each test
 * fixture has a temporary tree of its own.
 */
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QTest>

#undef signals  // GLib's headers use the word as a member name
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Shortcut.h"
#include "platform/UserFolders.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/TempTree.h"

namespace sorvane::platform {
namespace {

using namespace std::string_literals;

// A home of its own, set before main() so that GLib, which keeps the
// user's folders for the process's life, only ever sees this one.
test::PrivateHome& home() { return test::PrivateHome::forProcess(); }

// The variable is there for its initialiser, which runs while statics are set up. The desktop
// folder gets a name other than "Desktop", so that an entry lands in it only if user-dirs.dirs is
// really read.
const bool homeIsSet = [] {
    home().tree().writeFile("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    home().tree().makeFolder("home/Schreibtisch");
    return true;
}();

// A program that records, NUL-ended, its own path, its working folder and
// each argument it was given into the file `record`.
std::string writeRecorderScript(const std::string& path, const std::string& record) {
    // The script writes to a `.part` file and renames it at the end, so whoever sees `record`
    // appear finds it complete. `record` stands in single quotes here and so must not contain one
    // itself.
    std::string script = "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$(pwd -P)\" \"$@\" > '" + record +
                         ".part'\nmv '" + record + ".part' '" + record + "'\n";
    // The temporary stream is flushed and closed at the end of this statement, so the script is
    // whole before anything starts it.
    std::ofstream(path, std::ios::binary) << script;
    ::chmod(path.c_str(), 0755);
    return path;
}

// Each field has to end in a NUL, and a rest without one is dropped: "a", NUL, NUL, "b" gives "a"
// and an empty field, but no "b". Empty fields are kept, so an empty argument would still be
// counted.
std::vector<std::string> splitAtNul(const std::string& bytes) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos) break;
        fields.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

// Starts the entry the way the desktop does, through GLib's own parser.
std::vector<std::string> launch(const std::string& entry, const std::string& record) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    if (info == nullptr) throw std::runtime_error("GLib does not take the entry " + entry);
    GError* error = nullptr;
    bool started = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    // The text is copied here because the next call frees the error it belongs to.
    std::string message = error != nullptr ? error->message : "";
    g_clear_error(&error);
    g_object_unref(info);
    if (!started) throw std::runtime_error("launch failed: " + message);
    // The launch returns without waiting for the program, so its record is polled for, up to ten
    // seconds.
    if (!QTest::qWaitFor([&] { return test::pathExists(record); }, 10000))
        throw std::runtime_error("never started");
    return splitAtNul(test::readWholeFile(record));
}

// The arguments of the entry's Exec value by the entry format's rules:
// the key file's escapes undone by GLib, "%%" undoubled, then the quoting
// undone by GLib's shell-syntax parser.
std::vector<std::string> execArguments(const std::string& entry) {
    // Whichever step fails, the list comes back empty, which the caller's comparison with a
    // program and its argument then reports.
    GKeyFile* file = g_key_file_new();
    std::vector<std::string> arguments;
    if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* exec = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, "Exec", nullptr);
        std::string value = exec != nullptr ? exec : "";
        g_free(exec);
        std::string undoubled;
        for (std::size_t i = 0; i < value.size(); ++i) {
            undoubled += value[i];
            // Keeps one "%" and steps over its partner: "a%%b" gives "a%b" and "%%%" gives "%%". A
            // single "%" stays as it is.
            if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') ++i;
        }
        gchar** argv = nullptr;
        if (g_shell_parse_argv(undoubled.c_str(), nullptr, &argv, nullptr)) {
            for (gchar** arg = argv; *arg != nullptr; ++arg) arguments.emplace_back(*arg);
            g_strfreev(argv);
        }
    }
    g_key_file_free(file);
    return arguments;
}

struct HostileCase {
    const char* name;
    std::string folder;  // the program's folder under the test root
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// gtest builds a new fixture for each row, so every path is tried in a tree of its own.
class ShortcutToHostilePath : public ::testing::TestWithParam<HostileCase> {
protected:
    test::TempTree tree;
};

TEST_P(ShortcutToHostilePath, StartsExactlyThatProgramWithOneArgument) {
    std::string folder = tree.makeFolder(GetParam().folder);
    std::string record = tree.path("record");
    std::string program = writeRecorderScript(folder + "/Sorvane", record);
    std::string shortcuts = tree.path("shortcuts");
    CreateShortcut(program, shortcuts, "Sorvane");

    std::string entry = shortcuts + "/Sorvane.desktop";
    // The Exec value is first taken apart by the rules alone and then really started below. If
    // only the second check fails, the quoting is right and the cause lies in the start.
    EXPECT_EQ(execArguments(entry), (std::vector<std::string>{program, "/starup"}));
    std::vector<std::string> fields = launch(entry, record);
    // Ends the test here if the count is wrong, as the lines below index the fields.
    ASSERT_EQ(fields.size(), 3u) << "program, working folder, one argument";
    EXPECT_EQ(fields[0], program);
    EXPECT_EQ(fields[1], folder);
    EXPECT_EQ(fields[2], "/starup");
    // A command that ran would leave its file in its working folder, so both the tree's root and
    // the program's folder are searched.
    EXPECT_FALSE(test::pathExists(tree.path("pwned")) || test::pathExists(folder + "/pwned"))
        << "a command in the path ran";
}

// The folders carry characters that mean something to a layer between the entry and the program:
// backslash, newline, tab and return to the key file, quotes, dollar and backtick to the Exec
// quoting, and the rest to a shell. Rows with `touch pwned` would leave a file if any layer ran
// it. No row has a percent sign, because such targets are refused, as a later test checks.
INSTANTIATE_TEST_SUITE_P(
    Paths, ShortcutToHostilePath,
    ::testing::Values(HostileCase{"Plain", "bin"}, HostileCase{"Blanks", "my programs/ two  blanks "},
                      HostileCase{"Quotes", "say \"hi\" and 'bye'"},
                      HostileCase{"Backslashes", "a\\b\\\\c\\"},
                      HostileCase{"Dollar", "$HOME and ${PATH} $(touch pwned)"},
                      HostileCase{"Backtick", "`touch pwned`"}, HostileCase{"Newline", "line\nbreak"},
                      HostileCase{"TabAndReturn", "tab\there\rcr"},
                      HostileCase{"ShellSyntax", "; touch pwned & | > < # = [x] ~"},
                      HostileCase{"Japanese", "写真/ビューア"}, HostileCase{"LeadingBlank", " lead"}),
    [](const auto& row) { return std::string(row.param.name); });

class ShortcutEntry : public ::testing::Test {
protected:
    test::TempTree tree;

    // Gives the value with the key file's escapes undone. An entry that does not load and a key
    // that is missing both give an empty string.
    static std::string keyOf(const std::string& entry, const char* key) {
        GKeyFile* file = g_key_file_new();
        std::string value;
        if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
            gchar* text = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, key, nullptr);
            if (text != nullptr) value = text;
            g_free(text);
        }
        g_key_file_free(file);
        return value;
    }

    // Gives the permission bits, or 0 when the file cannot be read. A check that bits are not set
    // therefore also passes for a missing file, so the tests establish first that the entry
    // exists.
    static unsigned modeOf(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

TEST_F(ShortcutEntry, IsAnApplicationEntryNamedAfterTheProgram) {
    // The folder is given with a slash at its end, which must not matter. The dots in the name
    // must stay: the entry is My.Viewer.desktop, not My.desktop.
    CreateShortcut("/opt/My Viewer/My.Viewer.exe", tree.path("menu") + "/", "My.Viewer");
    std::string entry = tree.path("menu/My.Viewer.desktop");
    ASSERT_TRUE(test::pathExists(entry));
    EXPECT_EQ(keyOf(entry, "Type"), "Application");
    EXPECT_EQ(keyOf(entry, "Name"), "My.Viewer");
    EXPECT_EQ(keyOf(entry, "Path"), "/opt/My Viewer");
    EXPECT_EQ(keyOf(entry, "Icon"), "sorvane");
    // Both words are quoted, since the blank in "My Viewer" would otherwise split the program's
    // path in two.
    EXPECT_EQ(keyOf(entry, "Exec"), "\"/opt/My Viewer/My.Viewer.exe\" \"/starup\"");
    EXPECT_EQ(modeOf(entry) & 0111, 0u) << "only desktop entries are marked executable";
}

TEST_F(ShortcutEntry, GoesIntoTheUsersFoldersWhichAreMadeWhenMissing) {
    std::string target = tree.writeFile("bin/Sorvane", "#!/bin/sh\n");
    ::chmod(target.c_str(), 0755);  // GLib takes only entries whose program exists
    // Startup leads to autostart in the configuration folder, SendTo to the applications menu in
    // the data folder, and Desktop to the folder that user-dirs.dirs names.
    for (SpecialFolder folder : {SpecialFolder::Startup, SpecialFolder::SendTo, SpecialFolder::Desktop}) {
        CreateShortcut(target, GetSpecialFolder(folder), "Sorvane");
    }
    std::string autostart = home().configHome() + "/autostart/Sorvane.desktop";
    std::string applications = home().dataHome() + "/applications/Sorvane.desktop";
    std::string desktop = home().home() + "/Schreibtisch/Sorvane.desktop";
    for (const std::string& entry : {autostart, applications, desktop}) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(keyOf(entry, "Exec"), "\"" + target + "\" \"/starup\"");
    }
    EXPECT_EQ(modeOf(autostart) & 0111, 0u);
    EXPECT_EQ(modeOf(applications) & 0111, 0u);
    EXPECT_EQ(modeOf(desktop) & 0100, 0100u) << "a desktop trusts only executable entries";
    GDesktopAppInfo* info = g_desktop_app_info_new("Sorvane.desktop");  // found in the menu folder
    ASSERT_NE(info, nullptr);
    g_object_unref(info);
}

TEST_F(ShortcutEntry, ReplacesAnOldEntryWhole) {
    // The old content is far longer than a new entry, so writing over it without cutting the file
    // would leave some of the '@' at its end.
    std::string entry = tree.writeFile("menu/Sorvane.desktop", std::string(10000, '@'));
    CreateShortcut("/usr/bin/Sorvane", tree.path("menu"), "Sorvane");
    EXPECT_EQ(keyOf(entry, "Exec"), "\"/usr/bin/Sorvane\" \"/starup\"");
    EXPECT_EQ(test::readWholeFile(entry).find('@'), std::string::npos);
}

TEST_F(ShortcutEntry, FailsWithATextAndLeavesNoFileBehind) {
    std::string notAFolder = tree.writeFile("file");
    // A folder cannot be made below a regular file, so this fails before there is any place for
    // the entry. The text has to name the path concerned.
    try {
        CreateShortcut("/usr/bin/Sorvane", notAFolder + "/menu", "Sorvane");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("menu"), std::string::npos) << error.what();
    }

    std::string menu = tree.makeFolder("menu");
    // Here the menu folder itself is usable and only the entry's own name is taken, so a half-made
    // file could be left beside it.
    tree.makeFolder("menu/Sorvane.desktop");  // a folder where the entry would go
    EXPECT_THROW(CreateShortcut("/usr/bin/Sorvane", menu, "Sorvane"), std::runtime_error);
    GDir* dir = g_dir_open(menu.c_str(), 0, nullptr);
    ASSERT_NE(dir, nullptr);
    // GLib leaves out "." and ".." here, so the list holds just what the failed call left. The
    // names belong to the open folder and are copied before it is closed.
    std::vector<std::string> names;
    while (const char* name = g_dir_read_name(dir)) names.emplace_back(name);
    g_dir_close(dir);
    EXPECT_EQ(names, std::vector<std::string>{"Sorvane.desktop"}) << "no temporary file left";
}

TEST_F(ShortcutEntry, RefusesATargetItCannotNameExactly) {
    // In turn: bytes that are not UTF-8, an empty path, a relative path, a NUL inside, and two
    // with percent signs. The `s` suffix keeps the NUL: without it "/opt/a\0b" would end as
    // "/opt/a", an ordinary absolute path.
    for (const std::string& target : {"/opt/\xff\xfe/Sorvane"s, ""s, "Sorvane"s, "/opt/a\0b"s,
                                      "/opt/100%f %u %% %/Sorvane"s, "/opt/%"s}) {
        SCOPED_TRACE(target);
        EXPECT_THROW(CreateShortcut(target, tree.path("menu"), "Sorvane"), std::runtime_error);
        EXPECT_FALSE(test::pathExists(tree.path("menu/Sorvane.desktop")));
    }
}

// Desktops look the program up before they undo the "%%" its path would
// need, and drop such an entry without a word: the user hears it now.
TEST_F(ShortcutEntry, SaysWhyAPathWithAPercentSignTakesNoShortcut) {
    std::string target = tree.writeFile("100%/Sorvane", "#!/bin/sh\n");
    ::chmod(target.c_str(), 0755);
    try {
        CreateShortcut(target, tree.path("menu"), "Sorvane");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The text must name both the path and the sign that is at fault, so that the user can
        // tell what to rename.
        EXPECT_NE(std::string(error.what()).find(target), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("'%'"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(test::pathExists(tree.path("menu/Sorvane.desktop")));
}

}  // namespace
}  // namespace sorvane::platform
