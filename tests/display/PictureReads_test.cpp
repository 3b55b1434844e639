// How many read calls composing a pane costs: each is a round trip on a
// network file system. Counted by the kernel for this thread.
#include <fstream>
#include <string>

#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include "display/core/BufferedFile.h"
#include "display/core/ComposePicture.h"
#include "tests/display/TestPictures.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// The read calls (read, pread and the like) this thread has made so far.
long long readCallsOfThisThread() {
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "syscr:") return value;
    return -1;
}

struct ReadCase {
    const char* name;
    std::string file;
};

TEST(PictureReads, ComposingAPaneReadsThroughOneBuffer) {
    test::TempTree tree;
    const ReadCase cases[] = {
        // Its segment length points far past its end, and the JPEG reader
        // skips there two bytes at a time.
        {"jpeg of 4 bytes", std::string("\xFF\xD8\xFF\xE0", 4)},
        {"progressive jpeg of about 350 KB", test::progressiveJpeg(test::noiseImage(900, 700))},
        {"png of about 1.9 MB", test::encodeImage(test::noiseImage(900, 700), "png")},
    };
    QImage buffer(300, 200, QImage::Format_RGB32);
    // Qt loads its image plugins at the first use of a format.
    for (const ReadCase& c : cases) composeFitted(buffer, QSize(300, 200), tree.writeFile("warm", c.file));
    ASSERT_GE(readCallsOfThisThread(), 0) << "no read counts for this thread";

    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tree.writeFile("picture", c.file);
        const long long buffers = static_cast<long long>(c.file.size()) / BufferedFile::kBufferBytes + 1;
        const long long before = readCallsOfThisThread();
        composeFitted(buffer, QSize(300, 200), path);
        const long long calls = readCallsOfThisThread() - before;
        // The file is read through at most twice (the JPEG headers are
        // walked to the last scan, then the picture decoded), one call for
        // each buffer; two more calls read the counts.
        EXPECT_LE(calls, 2 * buffers + 2) << c.file.size() << " bytes";
    }
}

}  // namespace
}  // namespace sorvane
