#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <sys/prctl.h>
#include <unistd.h>

#include <QTest>

namespace sorvane::test {

// Makes this test program the parent of every program it starts, through
// however many forks they pass, so that a test can wait until each of them
// has ended: then everything a wrong start would have written is written,
// and its absence proves that nothing wrong started. Ended programs are
// left for the system to clear when this one ends.
class LaunchedPrograms {
public:
    LaunchedPrograms() {
        // The desktop forks a program it starts twice, and the first fork
        // ends at once; a subreaper becomes the parent of the second.
        if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) throw std::runtime_error("cannot become a subreaper");
    }

    // Waits until no program started by this one runs any more; false when
    // some still run after `timeoutMs`.
    [[nodiscard]] static bool waitUntilAllEnded(int timeoutMs = 10000) {
        return QTest::qWaitFor([] { return !anyRunning(); }, timeoutMs);
    }

private:
    [[nodiscard]] static bool anyRunning() {
        const std::string self = std::to_string(::getpid());
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            std::ifstream in(entry.path() / "stat");
            std::string stat;
            if (!std::getline(in, stat)) continue;
            // "pid (name) state ppid ...", where the name may hold blanks and ')'.
            const auto nameEnd = stat.rfind(')');
            if (nameEnd == std::string::npos) continue;
            std::istringstream rest(stat.substr(nameEnd + 1));
            std::string state, parent;
            rest >> state >> parent;
            if (parent == self && state != "Z" && state != "X") return true;
        }
        return false;
    }
};

}  // namespace sorvane::test
