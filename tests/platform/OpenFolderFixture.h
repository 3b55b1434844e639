#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempTree.h"

namespace sorvane::platform {

// A temporary tree with its folder "d" open, for the calls that take an
// open folder and a name inside it; "d/x" in the tree is `x` to them.
class OpenFolderFixture : public ::testing::Test {
protected:
    OpenFolderFixture() : folder(::open(tree.makeFolder("d").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolderFixture() override { ::close(folder); }

    test::TempTree tree;
    int folder;
};

}  // namespace sorvane::platform
