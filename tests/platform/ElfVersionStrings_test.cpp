/*
 * Checks the lookup of a value in a blob that holds a marker, then NUL-ended keys and values in
 * turn, up to an empty key.
 */
#include "platform/linux/ElfVersionStrings.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace sorvane::platform {
namespace {

using namespace std::string_literals;

struct BlobCase {
    const char* name;
    std::string blob;
    const char* key;
    const char* value;
};

void PrintTo(const BlobCase& c, std::ostream* out) { *out << c.name; }

class VersionBlob : public ::testing::TestWithParam<BlobCase> {};

// An empty result stands both for an empty value and for a key that is not found.
TEST_P(VersionBlob, GivesTheTrimmedValueOrNothing) {
    EXPECT_EQ(VersionValueOf(GetParam().blob, GetParam().key), GetParam().value);
}

// The `s` suffix keeps the NULs inside the literals, where a plain C string would end at the
// first. In ValueIsNoKey, "B" occurs only as the value of "A", so the search has to go by pairs.
// In StopsAtEmptyKey, the "B" after the empty key no longer counts.
INSTANTIATE_TEST_SUITE_P(
    Layouts, VersionBlob,
    ::testing::Values(
        BlobCase{"Value", "SORVANE-VERSION-INFO\0A\0one\0B\0two\0\0"s, "B", "two"},
        BlobCase{"TrimsBlanksAndControls", "SORVANE-VERSION-INFO\0A\0 \t one two\r\n \0\0"s, "A", "one two"},
        BlobCase{"KeepsBytesAbove127", "SORVANE-VERSION-INFO\0A\0\xe3\x81\x82\0\0"s, "A", "\xe3\x81\x82"},
        BlobCase{"EmptyValue", "SORVANE-VERSION-INFO\0Thanks\0\0\0"s, "Thanks", ""},
        BlobCase{"StopsAtEmptyKey", "SORVANE-VERSION-INFO\0A\0one\0\0B\0two\0"s, "B", ""},
        BlobCase{"ValueIsNoKey", "SORVANE-VERSION-INFO\0A\0B\0\0"s, "B", ""},
        BlobCase{"CutBeforeValueEnds", "SORVANE-VERSION-INFO\0A\0one"s, "A", ""},
        BlobCase{"CutAfterKey", "SORVANE-VERSION-INFO\0A\0"s, "A", ""},
        BlobCase{"WrongMarker", "SORVANE-VERSION-INFX\0A\0one\0\0"s, "A", ""},
        BlobCase{"NoMarker", "A\0one\0\0"s, "A", ""}, BlobCase{"Empty", ""s, "A", ""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace sorvane::platform
