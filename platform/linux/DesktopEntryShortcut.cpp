/*
 * Builds a desktop entry in memory as a GLib key file and writes it into the requested folder.
 * CreateShortcut tests the target before it touches the disk, so a refused target leaves no folder
 * behind. The folder is made next, and only then is the file's mode chosen and the content
 * written. Failures it detects reach the caller as std::runtime_error with readable text.
 */
#include "platform/Shortcut.h"

#include <cerrno>
#include <memory>
#include <stdexcept>

#include <glib.h>
#include <glib/gstdio.h>

#include "platform/UserFolders.h"
#include "platform/linux/PathParts.h"

namespace sorvane::platform {

namespace {

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using OwnedText = std::unique_ptr<gchar, GFreeDeleter>;

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

// Takes over the error: its message is copied first, because g_clear_error frees it.
[[noreturn]] void fail(GError* error) {
    std::string text = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error(text);
}

// Two paths naming the same folder, however spelt.
bool sameFolder(const std::string& a, const std::string& b) {
    OwnedText first(g_canonicalize_filename(a.c_str(), nullptr));
    OwnedText second(g_canonicalize_filename(b.c_str(), nullptr));
    // g_stat follows symbolic links, so a link to the folder matches by device and inode. When
    // either path cannot be queried, the absolute spellings, with "." and ".." removed, decide
    // instead.
    GStatBuf one{}, two{};
    if (g_stat(first.get(), &one) == 0 && g_stat(second.get(), &two) == 0)
        return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
    return g_strcmp0(first.get(), second.get()) == 0;
}

// One Exec argument in double quotes: '"', '`', '$' and '\' take a
// backslash, '%' is doubled so that no field code is expanded.
std::string quotedExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    // The backslash goes before its character and the second '%' after the first: a$b%c becomes
    // "a\$b%%c". Going byte by byte is sound for UTF-8, whose multi-byte characters hold no byte
    // below 0x80.
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        if (c == '%') quoted += '%';
    }
    return quoted + "\"";
}

}  // namespace

std::string DesktopEntryExec(const std::string& program, const std::string& argument) {
    return quotedExecArgument(program) + " " + quotedExecArgument(argument);
}

void CreateShortcut(const std::string& target, const std::string& folder, const std::string& name) {
    if (target.empty() || target.front() != '/')
        throw std::runtime_error("The program's own path is unknown, so no shortcut to it can be written.");
    // A NUL is refused too, since the c_str() calls below would cut the text there.
    if (!g_utf8_validate(target.data(), static_cast<gssize>(target.size()), nullptr) ||
        target.find('\0') != std::string::npos)
        throw std::runtime_error("The path " +
                                 std::string(OwnedText(g_filename_display_name(target.c_str())).get()) +
                                 " cannot be written into a desktop entry: it is not UTF-8 text.");
    // The entry would have to spell it "%%", but desktops look the program
    // up before undoing that, find no such file and drop the entry unseen.
    if (target.find('%') != std::string::npos)
        throw std::runtime_error(
            "The path " + target +
            " cannot be started from a shortcut: desktops take no '%' in a program's path.");

    std::unique_ptr<GKeyFile, KeyFileDeleter> entry(g_key_file_new());
    const char* group = G_KEY_FILE_DESKTOP_GROUP;
    // The shown name must be valid UTF-8, so it is converted; the file name below keeps the bytes
    // of `name` as given.
    OwnedText displayName(g_filename_display_name(name.c_str()));
    // set_string escapes the values as key files require (\\, \n, \t, \r, \s).
    g_key_file_set_string(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_TYPE,
                          G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
    g_key_file_set_string(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_NAME, displayName.get());
    // The value is escaped twice: /opt/a$b comes from DesktopEntryExec as "/opt/a\$b" and stands
    // in the file as "/opt/a\\$b".
    g_key_file_set_string(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_EXEC,
                          DesktopEntryExec(target, "/starup").c_str());
    g_key_file_set_string(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_PATH, folderOf(target).c_str());
    g_key_file_set_string(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_ICON, "sorvane");
    gsize length = 0;
    OwnedText content(g_key_file_to_data(entry.get(), &length, nullptr));

    std::string directory = withoutTrailingSlashes(folder);
    // An existing folder counts as success and keeps its mode; 0700 applies only to folders made
    // here.
    if (g_mkdir_with_parents(directory.c_str(), 0700) != 0) {
        // Saved at once, since the calls that build the message may change errno.
        int code = errno;
        throw std::runtime_error("Cannot make the folder " +
                                 std::string(OwnedText(g_filename_display_name(directory.c_str())).get()) +
                                 ": " + g_strerror(code));
    }
    std::string path = directory + "/" + name + ".desktop";
    // Compared after the folder is made, so that a new desktop folder can already be matched by
    // inode.
    int mode = sameFolder(directory, GetSpecialFolder(SpecialFolder::Desktop)) ? 0755 : 0644;
    // Written to a temporary file and renamed over the entry: all or nothing.
    GError* error = nullptr;
    // An entry of the same name is replaced.
    if (!g_file_set_contents_full(path.c_str(), content.get(), static_cast<gssize>(length),
                                  static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT), mode,
                                  &error))
        fail(error);
}

}  // namespace sorvane::platform
