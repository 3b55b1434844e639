#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempTree.h"

namespace sorvane::test {

// An X server (Xvfb) of this test program's own, stopped when the object
// goes. It takes a display number of its own: the numbers that X servers
// pick for themselves start at :0, where servers that other test programs
// start and stop at the same moment meet.
class PrivateXServer {
public:
    explicit PrivateXServer(const char* screen = "800x600x24");
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N" once the server takes connections; empty when none could start.
    [[nodiscard]] const std::string& display() const { return display_; }

private:
    int pid_ = 0;
    std::string display_;
};

// Whether this process is the client that UnderOpenbox::runClient started.
[[nodiscard]] bool RunsAsClientOfPrivateDisplay();

// A private X server with openbox managing it, both with a temporary home.
// What only a window manager decides (frames, placement, which window is
// active) is tested by running this test program again as the display's
// client on Qt's xcb platform: runClient names the tests to run there, and
// each such test begins with SORVANE_ONLY_AS_CLIENT_OF_PRIVATE_DISPLAY().
// Skips where Xvfb or openbox is not installed.
class UnderOpenbox : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the tests of this program that the gtest filter `filter` names
    // as the display's client, and expects them to run and pass.
    void runClient(const std::string& filter);

    // HOME of the window manager and the client; XDG_CONFIG_HOME and
    // XDG_CACHE_HOME lie in it.
    TempTree home_;

private:
    bool startWindowManager();

    std::string configHome_ = home_.path("config");
    std::string cacheHome_ = home_.path("cache");
    std::unique_ptr<PrivateXServer> server_;
    int manager_ = 0;
    char** environment_ = nullptr;
};

}  // namespace sorvane::test

#define SORVANE_ONLY_AS_CLIENT_OF_PRIVATE_DISPLAY()       \
    if (!::sorvane::test::RunsAsClientOfPrivateDisplay()) \
    GTEST_SKIP() << "runs only as the client of a private display with a window manager"
