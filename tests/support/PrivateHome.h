#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempTree.h"

namespace sorvane::test {

// What a recording application started by the desktop left behind: each
// start appends every argument it was given, one a line, to one log, and
// the folder it started in to another.
class RecordingApplication {
public:
    RecordingApplication(std::string argumentsLog, std::string foldersLog)
        : argumentsLog_(std::move(argumentsLog)), foldersLog_(std::move(foldersLog)) {}

    [[nodiscard]] bool started() const { return pathExists(argumentsLog_); }
    [[nodiscard]] std::string arguments() const { return readWholeFile(argumentsLog_); }
    [[nodiscard]] std::string folders() const { return readWholeFile(foldersLog_); }
    // Forgets every earlier start.
    void clear() const;

private:
    std::string argumentsLog_;
    std::string foldersLog_;
};

// A home of the test program's own: HOME, the user's XDG folders under it
// (.config, .local/share, .cache) and system data and configuration folders
// of its own, empty until a test puts something there, so that nothing of
// the account running the tests is read or written. No session bus is
// named, so nothing is started to look for one. The variables are put back
// when the home goes.
//
// GLib keeps the first answer about these folders for the process's life,
// so a home that GLib is to see must exist before anything asks it: take
// forProcess() at static initialisation.
class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome() = default;
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    // The one home of this test program, made on first use.
    static PrivateHome& forProcess();

    [[nodiscard]] TempTree& tree() { return tree_; }
    [[nodiscard]] const TempTree& tree() const { return tree_; }
    [[nodiscard]] std::string home() const { return tree_.path("home"); }
    [[nodiscard]] std::string configHome() const { return tree_.path("home/.config"); }
    [[nodiscard]] std::string dataHome() const { return tree_.path("home/.local/share"); }

    // Installs a system-wide desktop application `name` whose program notes
    // each start (see RecordingApplication) and makes it the default one
    // for each of `types` (MIME types, "x-scheme-handler/mailto", ...).
    // `fieldCode` is how the desktop hands over what it opens: "%f" a path,
    // "%u" an address.
    RecordingApplication addRecordingApplication(std::string_view name, const std::vector<std::string>& types,
                                                 std::string_view fieldCode = "%f");

private:
    void set(const char* name, const std::string& value);

    TempTree tree_;
    std::vector<std::unique_ptr<ScopedEnvironment>> variables_;
    std::string defaults_;  // the [Default Applications] lines so far
};

}  // namespace sorvane::test
