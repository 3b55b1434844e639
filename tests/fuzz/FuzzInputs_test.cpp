// Every input kept for the fuzz targets, the seeds and each input that once
// made a target fail, run through its harness as a regular test.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fuzz/FuzzHarness.h"

namespace sorvane::fuzz {
namespace {

using Harness = bool (*)(const std::uint8_t*, std::size_t);

// One kept file paired with the harness that must hold for it; each becomes one test.
struct KeptInput {
    std::string target;  // the folder under corpus/ and crashes/
    std::filesystem::path file;
    Harness harness;
};

// Streaming a path puts it in quotes, so a failure reads like picture/"name".
void PrintTo(const KeptInput& input, std::ostream* os) {
    *os << input.target << '/' << input.file.filename();
}

// Walks corpus/ and crashes/ under SORVANE_FUZZ_INPUTS for each target and pairs every regular
// file with that target's harness. Subfolders are not entered.
std::vector<KeptInput> keptInputs() {
    // The strings must match the folder names exactly, because a folder that isn't found is passed
    // over without an error.
    const std::vector<std::pair<std::string, Harness>> targets = {{"picture", fuzzPicture},
                                                                  {"heif", fuzzHeif},
                                                                  {"jxl", fuzzJxl},
                                                                  {"camera_raw", fuzzCameraRaw},
                                                                  {"cmyk_jpeg", fuzzCmykJpeg},
                                                                  {"jpeg_exif", fuzzJpegExif},
                                                                  {"hidden_list", fuzzHiddenList},
                                                                  {"version_strings", fuzzVersionStrings},
                                                                  {"os_release", fuzzOsRelease},
                                                                  {"wide_text", fuzzWideText}};
    std::vector<KeptInput> inputs;
    for (const auto& [target, harness] : targets) {
        for (const char* kind : {"corpus", "crashes"}) {
            const std::filesystem::path folder = std::filesystem::path(SORVANE_FUZZ_INPUTS) / kind / target;
            // A target may have no crashes folder, and directory_iterator would throw on a missing
            // one.
            if (!std::filesystem::is_directory(folder)) continue;
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.is_regular_file()) files.push_back(entry.path());
            // Directory order is unspecified; sorting keeps the order of the tests the same from
            // run to run.
            std::sort(files.begin(), files.end());
            for (const auto& file : files) inputs.push_back({target, file, harness});
        }
    }
    return inputs;
}

class FuzzInputs : public testing::TestWithParam<KeptInput> {};

TEST_P(FuzzInputs, HarnessHolds) {
    std::ifstream in(GetParam().file, std::ios::binary);
    ASSERT_TRUE(in) << GetParam().file;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. An empty file gives a size of 0, which the harness must accept too.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(GetParam().harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Every folder holds at least its seeds.
TEST(FuzzCorpus, EveryTargetHasSeeds) {
    // Written out separately from the table in keptInputs, so that a missing or empty corpus
    // folder, skipped there, fails here. A new target belongs in both lists.
    for (const char* target : {"picture", "heif", "jxl", "camera_raw", "cmyk_jpeg", "jpeg_exif",
                               "hidden_list", "version_strings", "os_release", "wide_text"}) {
        const std::vector<KeptInput> inputs = keptInputs();
        EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [&](const KeptInput& input) {
            // The path ends in kind/target/file, so two steps up from the file is the kind; an
            // input under crashes doesn't count as a seed.
            return input.target == target && input.file.parent_path().parent_path().filename() == "corpus";
        })) << target;
    }
}

// The folders are read when the tests are registered, so a newly kept file becomes a test at the
// next run without a rebuild.
INSTANTIATE_TEST_SUITE_P(Kept, FuzzInputs, testing::ValuesIn(keptInputs()),
                         [](const testing::TestParamInfo<KeptInput>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // no duplicates. A seed a-1.png of picture becomes
                             // picture_corpus_a_1_png, so two files of one folder must differ in
                             // more than punctuation. The kind in the name keeps equal file names
                             // in corpus and crashes apart.
                             const KeptInput& input = param.param;
                             std::string name = input.target + "_" +
                                                input.file.parent_path().parent_path().filename().string() +
                                                "_" + input.file.filename().string();
                             // The cast matters for bytes above 127, which may be negative as char
                             // and are then outside what isalnum allows.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace sorvane::fuzz
