/*
 * Runs one path operation for each table row and compares the result byte for byte. A test file
 * fills an array of PathCase and instantiates PathOperation with caseName; the test body then
 * fetches the row's rules and lets apply choose the member function by Op.
 */
#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/PathRules.h"

// One table shape for every set of path rules: a case names the rules, the
// operation, the input bytes and the bytes expected.
namespace sorvane::platform {

enum class Op { WithTrailing, WithoutTrailing, LastComponent, PathPart, FolderPart };

struct PathCase {
    const char* name;
    // Called inside the test body, so building a table does not touch the rules object.
    const PathRules& (*rules)();
    Op op;
    std::string input;
    std::string expected;
};

inline void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

inline std::string apply(const PathRules& rules, Op op, const std::string& path) {
    switch (op) {
        case Op::WithTrailing:
            return rules.withTrailingDelimiter(path);
        case Op::WithoutTrailing:
            return rules.withoutTrailingDelimiter(path);
        case Op::LastComponent:
            return rules.lastComponent(path);
        case Op::PathPart:
            return rules.pathPart(path);
        case Op::FolderPart:
            return rules.folderPart(path);
    }
    return {};
}

class PathOperation : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathOperation, GivesExpectedBytes) {
    const PathCase& c = GetParam();
    EXPECT_EQ(apply(c.rules(), c.op, c.input), c.expected);
}

// gtest accepts letters, digits and underscores here, and a name may not occur twice in one
// instantiation.
inline std::string caseName(const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; }

}  // namespace sorvane::platform
