#include "platform/ShellOpen.h"

#include <algorithm>
#include <cctype>

#include <gio/gio.h>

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

}  // namespace

void ShellOpen(const std::string& target) {
    if (target.empty()) return;
    std::string uri;
    if (hasUriScheme(target)) {
        uri = withLowerCaseScheme(target);
    } else {
        gchar* fileUri = g_filename_to_uri(target.c_str(), nullptr, nullptr);
        if (fileUri == nullptr) return;
        uri = fileUri;
        g_free(fileUri);
    }
    g_app_info_launch_default_for_uri(uri.c_str(), nullptr, nullptr);
}

void ShellOpenAs(const std::string& path, const std::string& contentType) {
    if (path.empty() || contentType.empty()) return;
    GAppInfo* app = g_app_info_get_default_for_type(contentType.c_str(), FALSE);
    if (app == nullptr) return;
    GFile* file = g_file_new_for_path(path.c_str());
    GList files{file, nullptr, nullptr};
    g_app_info_launch(app, &files, nullptr, nullptr);
    g_object_unref(file);
    g_object_unref(app);
}

}  // namespace sorvane::platform
