#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "about/core/VersionInfo.h"
#include "platform/Application.h"
#include "tests/support/TempTree.h"
#include "tests/support/WaitingFifoWriter.h"

namespace sorvane {
namespace {

using namespace std::string_literals;

std::string selfPath() { return platform::ExecutablePath(); }

TEST(VersionStringsOfThisExecutable, AreReadBackFromItsFile) {
    // This test program links the same version strings as the program.
    EXPECT_EQ(GetVersionInfoString("FileVersion", selfPath()), "0.8.3.10");
    EXPECT_EQ(GetVersionInfoString("FileDescription", selfPath()), "写真を次々と捨てられる画像ビューア");
    std::string environment = GetVersionInfoString("DeveropEnvironment", selfPath());
    EXPECT_NE(environment.find("Qt 6."), std::string::npos) << environment;
    EXPECT_NE(environment.find("C++20"), std::string::npos) << environment;
    EXPECT_EQ(GetVersionInfoString("Thanks", selfPath()), "");
}

TEST(VersionStringsOfThisExecutable, GiveEmptyTextsForKeysWithoutValue) {
    for (const char* key : {"Comments", "LegalTrademarks", "PrivateBuild", "SpecialBuild", "NoSuchKey", ""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(GetVersionInfoString(key, selfPath()), "");
    }
    // Keys match whole and with case, as resource keys are looked up here.
    EXPECT_EQ(GetVersionInfoString("fileversion", selfPath()), "");
    EXPECT_EQ(GetVersionInfoString("FileVersio", selfPath()), "");
}

class VersionStringsOfOtherFiles : public ::testing::Test {
protected:
    test::TempTree tree;

    // The first `length` bytes of this executable, as a cut-off copy.
    std::string truncatedCopy(std::size_t length) {
        std::ifstream in(selfPath(), std::ios::binary);
        std::string bytes(length, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(length));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return tree.writeFile("cut", bytes);
    }
};

TEST_F(VersionStringsOfOtherFiles, AreEmpty) {
    std::string blobOutsideElf = tree.writeFile("blob.txt",
                                                "SORVANE-VERSION-INFO\0FileVersion\0"
                                                "9.9\0\0"s);
    const std::string paths[] = {
        "/bin/sh",                        // an ELF file without version strings
        tree.writeFile("empty"),          // an empty file
        tree.writeFile("text", "hello"),  // no ELF file
        tree.writeFile("elf-magic",
                       "\x7f"
                       "ELF"),      // a header cut short
        blobOutsideElf,             // the strings, but not in an ELF section
        tree.path("missing"),       // no file at all
        tree.makeFolder("folder"),  // a folder
        tree.makeFifo("fifo"),      // a FIFO must not hang the read
        truncatedCopy(64),          // section headers missing
        truncatedCopy(4096),
        "",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GetVersionInfoString("FileVersion", path), "");
    }
}

// A FIFO given as the executable is never opened, so a writer waiting on it
// stays waiting.
TEST_F(VersionStringsOfOtherFiles, FifoWithAWaitingWriterIsNeverOpened) {
    const std::string fifo = tree.makeFifo("Sorvane");
    const test::WaitingFifoWriter writer(fifo);
    ASSERT_TRUE(writer.waiting());
    EXPECT_EQ(GetVersionInfoString("FileVersion", fifo), "");
    EXPECT_TRUE(writer.waiting()) << "the FIFO was opened";
}

// A copy of this executable with one header field overwritten; every read
// stays inside the file whatever the headers claim.
struct PatchCase {
    const char* name;
    std::size_t offset;  // in the ELF64 file header
    std::uint64_t value;
    std::size_t width;
};

void PrintTo(const PatchCase& c, std::ostream* out) { *out << c.name; }

class VersionStringsOfDamagedCopies : public ::testing::TestWithParam<PatchCase> {
protected:
    test::TempTree tree;
};

TEST_P(VersionStringsOfDamagedCopies, AreEmptyOrTheRealValue) {
    std::string bytes = test::readWholeFile(selfPath());
    ASSERT_GT(bytes.size(), 64u);
    ASSERT_EQ(bytes[4], 2) << "a 64-bit test program";
    std::memcpy(bytes.data() + GetParam().offset, &GetParam().value, GetParam().width);
    std::string copy = tree.writeFile("copy", bytes);
    std::string value = GetVersionInfoString("FileVersion", copy);
    EXPECT_TRUE(value.empty() || value == "0.8.3.10") << value;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, VersionStringsOfDamagedCopies,
    ::testing::Values(PatchCase{"SectionTableBeyondTheEnd", 0x28, 0x7FFFFFFFFFFFFFF0ULL, 8},
                      PatchCase{"SectionTableOffsetWrapsAround", 0x28, 0xFFFFFFFFFFFFFFC0ULL, 8},
                      PatchCase{"NoSectionTable", 0x28, 0, 8}, PatchCase{"WrongEntrySize", 0x3A, 12, 2},
                      PatchCase{"HugeSectionCount", 0x3C, 0xFFFF, 2},
                      PatchCase{"ZeroSectionCount", 0x3C, 0, 2},
                      PatchCase{"NamesIndexOutOfRange", 0x3E, 0xFFFE, 2},
                      PatchCase{"NamesIndexExtended", 0x3E, 0xFFFF, 2}, PatchCase{"OtherByteOrder", 5, 2, 1},
                      PatchCase{"UnknownClass", 4, 7, 1}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace sorvane
