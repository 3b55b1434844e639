#include "platform/ShellOpen.h"

#include <algorithm>
#include <cctype>

#include <unistd.h>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/linux/PathParts.h"

namespace sorvane::platform {

namespace {

// "MailTo:x" and "https://x" are addresses; anything else is a path.
bool hasUriScheme(const std::string& target) {
    auto colon = target.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(target[0]))) return false;
    return std::all_of(target.begin(), target.begin() + static_cast<long>(colon), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '+' || c == '-' || c == '.';
    });
}

// The desktop looks handlers up by lower-case scheme (x-scheme-handler/mailto).
std::string withLowerCaseScheme(std::string uri) {
    auto colon = uri.find(':');
    std::transform(uri.begin(), uri.begin() + static_cast<long>(colon), uri.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return uri;
}

// Runs in the started program's process before it executes.
void enterFolder(gpointer folder) {
    if (::chdir(static_cast<const char*>(folder)) != 0) return;
}

// A desktop entry may name the folder its program needs ("Path"); that one
// is kept.
bool namesItsOwnFolder(GDesktopAppInfo* app) {
    gchar* own = g_desktop_app_info_get_string(app, "Path");
    const bool names = own != nullptr && *own != '\0';
    g_free(own);
    return names;
}

// Starts `app` on the file at `path` (bytes), in the folder that holds it.
// A relative path is taken from the current folder, as the started program
// is.
void launchInItsFolder(GAppInfo* app, const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    gchar* uri = g_file_get_uri(file);
    g_object_unref(file);
    if (uri == nullptr) return;
    GList uris{uri, nullptr, nullptr};
    const std::string folder = folderOf(path);
    if (G_IS_DESKTOP_APP_INFO(app)) {
        auto* desktopApp = G_DESKTOP_APP_INFO(app);
        const bool ownFolder = folder.empty() || namesItsOwnFolder(desktopApp);
        g_desktop_app_info_launch_uris_as_manager(
            desktopApp, &uris, nullptr, G_SPAWN_SEARCH_PATH, ownFolder ? nullptr : enterFolder,
            const_cast<char*>(folder.c_str()), nullptr, nullptr, nullptr);
    } else {
        g_app_info_launch_uris(app, &uris, nullptr, nullptr);
    }
    g_free(uri);
}

}  // namespace

void ShellOpen(const std::string& target) {
    if (target.empty()) return;
    // An address has no folder: its handler starts where the program is.
    if (hasUriScheme(target)) {
        g_app_info_launch_default_for_uri(withLowerCaseScheme(target).c_str(), nullptr, nullptr);
        return;
    }
    GFile* file = g_file_new_for_path(target.c_str());
    GAppInfo* app = g_file_query_default_handler(file, nullptr, nullptr);
    g_object_unref(file);
    if (app == nullptr) return;
    launchInItsFolder(app, target);
    g_object_unref(app);
}

void ShellOpenAs(const std::string& path, const std::string& contentType) {
    if (path.empty() || contentType.empty()) return;
    GAppInfo* app = g_app_info_get_default_for_type(contentType.c_str(), FALSE);
    if (app == nullptr) return;
    launchInItsFolder(app, path);
    g_object_unref(app);
}

}  // namespace sorvane::platform
