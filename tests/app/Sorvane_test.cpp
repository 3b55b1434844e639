// The program's entry as a user starts it, without a usable display.
#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int status = -1;
    std::string errors;
};

// Runs the program with exactly `environment` and the command line `argument`,
// collecting what it writes to its standard error.
ProgramRun runProgram(const std::string& environment, const std::string& argument = {}) {
    // Bounded: a program that found a screen after all would run on.
    const std::string command =
        "env -i " + environment + " timeout 30 '" SORVANE_EXECUTABLE "' " + argument + " 2>&1 >/dev/null";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.errors += buffer.data();
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct EntryCase {
    const char* name;
    std::string environment;
    std::string argument;
    std::string line;
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

class EntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, WithoutADisplaySaysSoInOneLineAndExits1) {
    const EntryCase& c = GetParam();
    const ProgramRun run = runProgram("HOME=/nonexistent " + c.environment, c.argument);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, c.line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, EntryTest,
    testing::Values(EntryCase{"NoDisplayNamed", "", "",
                              "Sorvane: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
                    EntryCase{"XcbAskedWithoutDisplay", "QT_QPA_PLATFORM=xcb", "",
                              "Sorvane: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
                    // Far above the private servers that other tests start (from :0 up,
                    // and between :1000 and :21010).
                    EntryCase{"DisplayThatIsNotThere", "DISPLAY=:65535 QT_QPA_PLATFORM=xcb", "",
                              "Sorvane: cannot open the display (DISPLAY=:65535)"},
                    // Qt's own options are not read, and "-platform" is no folder or
                    // file to start on: -platform offscreen would find a screen where
                    // there is none.
                    EntryCase{"QtOptionsAreNotRead", "", "-platform offscreen",
                              "Sorvane: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
                    EntryCase{"QtOptionsAreNotReadWithADisplayNamed", "DISPLAY=:65535 QT_QPA_PLATFORM=xcb",
                              "-platform offscreen", "Sorvane: cannot open the display (DISPLAY=:65535)"}),
    [](const testing::TestParamInfo<EntryCase>& param) { return std::string(param.param.name); });

}  // namespace
