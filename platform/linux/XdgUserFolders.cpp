#include "platform/UserFolders.h"

#include <cstdlib>

#include <glib.h>
#include <sys/stat.h>

#include "platform/linux/PathParts.h"

namespace sorvane::platform {

namespace {

bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string home() {
    const char* value = std::getenv("HOME");
    return value != nullptr ? value : g_get_home_dir();
}

// XDG base directories, read from the environment at each call (GLib keeps
// its answer for the process's life, which a changed HOME would outlive).
std::string baseDirectory(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    return home() + "/" + fallbackUnderHome;
}

}  // namespace

std::string GetSpecialFolder(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::Personal: {
            g_reload_user_special_dirs_cache();
            const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
            // Where the user-dirs file names no documents folder (a fresh
            // account whose user-dirs tool never ran), the convention's default
            // name under the home is the documents folder.
            std::string path =
                documents != nullptr ? withoutTrailingSlashes(documents) : home() + "/Documents";
            return isFolder(path) ? path : std::string();
        }
        case SpecialFolder::Desktop: {
            g_reload_user_special_dirs_cache();
            const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
            return desktop != nullptr ? withoutTrailingSlashes(desktop) : home() + "/Desktop";
        }
        case SpecialFolder::Startup:
            return withoutTrailingSlashes(baseDirectory("XDG_CONFIG_HOME", ".config") + "/autostart");
        case SpecialFolder::SendTo:
            return withoutTrailingSlashes(baseDirectory("XDG_DATA_HOME", ".local/share") + "/applications");
    }
    return {};
}

std::string MakeSpecialFolder(SpecialFolder folder) {
    std::string path = GetSpecialFolder(folder);
    if (path.empty() || g_mkdir_with_parents(path.c_str(), 0700) != 0) return {};
    return path;
}

}  // namespace sorvane::platform
