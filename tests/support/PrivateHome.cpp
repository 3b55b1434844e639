/*
 * Points the process's environment at folders in a temporary tree and installs desktop
 * applications there that log their starts. Each variable is held by a scoped object, and these go
 * before the tree does, so the environment is restored while the folders still exist. A test adds
 * an application, has something opened, then reads its logs.
 */
#include "tests/support/PrivateHome.h"

#include <cstdio>

#include <sys/stat.h>

namespace sorvane::test {

// A log that does not exist is no error here.
void RecordingApplication::clear() const {
    std::remove(argumentsLog_.c_str());
    std::remove(foldersLog_.c_str());
}

PrivateHome::PrivateHome() {
    set("HOME", tree_.makeFolder("home"));
    set("XDG_CONFIG_HOME", tree_.makeFolder("home/.config"));
    set("XDG_DATA_HOME", tree_.makeFolder("home/.local/share"));
    set("XDG_CACHE_HOME", tree_.makeFolder("home/.cache"));
    set("XDG_DATA_DIRS", tree_.makeFolder("system/share"));
    set("XDG_CONFIG_DIRS", tree_.makeFolder("system/config"));
    // A bus address nothing listens on: GLib fails at once instead of
    // starting a bus of its own.
    set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + tree_.path("no-session-bus"));
}

PrivateHome& PrivateHome::forProcess() {
    static PrivateHome home;
    return home;
}

void PrivateHome::set(const char* name, const std::string& value) {
    variables_.push_back(std::make_unique<ScopedEnvironment>(name, value));
}

RecordingApplication PrivateHome::addRecordingApplication(std::string_view name,
                                                          const std::vector<std::string>& types,
                                                          std::string_view fieldCode) {
    const std::string id(name);
    const std::string arguments = tree_.path("recorded/" + id + ".arguments");
    const std::string folders = tree_.path("recorded/" + id + ".folders");
    // The script's >> creates a log but not its folder, so the folder must be there before the
    // first start.
    tree_.makeFolder("recorded");
    const std::string program =
        tree_.writeFile("programs/" + id + ".sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + arguments +
                                                      "'\npwd -P >> '" + folders + "'\n");
    ::chmod(program.c_str(), 0700);
    std::string mimeTypes;
    // For "viewer" with text/plain and image/png, mimeTypes becomes "text/plain;image/png;" and
    // defaults_ gains one "=viewer.desktop" line per type.
    for (const std::string& type : types) {
        mimeTypes += type + ";";
        defaults_ += type + "=" + id + ".desktop\n";
    }
    tree_.writeFile("system/share/applications/" + id + ".desktop",
                    "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + program + " " +
                        std::string(fieldCode) + "\nMimeType=" + mimeTypes + "\n");
    // writeFile replaces the whole file, so the lines of applications added earlier are written
    // again.
    tree_.writeFile("system/config/mimeapps.list", "[Default Applications]\n" + defaults_);
    return {arguments, folders};
}

}  // namespace sorvane::test
