#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sorvane::test {

// One change to the environment: the variable's new value, or a null value
// to unset it.
using EnvironmentChange = std::pair<const char*, const char*>;

// Runs the tests of this test program that the gtest filter `filter` names
// again in a new process, with this process's environment and `changes`,
// and expects them to run, none skipped, and to pass. For what a process
// fixes once at its start: the display it talks to, the fonts it has.
void ExpectTestsToPassInAChild(const std::string& filter, const std::vector<EnvironmentChange>& changes);

}  // namespace sorvane::test
