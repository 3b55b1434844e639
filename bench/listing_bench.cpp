// Time of the folder and file scans against the least that any listing of
// the same folder must do: one enumeration and one stat per entry (and, for
// subfolders, the look-ahead enumeration behind the has-subfolder flag).
// Prints the ratio of the two, measured side by side in one run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "browser/EntryList.h"
#include "browser/Listing.h"
#include "platform/Collator.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"
#include "platform/linux/IcuCollator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

void touch(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    ::close(fd);
}

// Names in a shuffled creation order, so that the folder does not deliver
// them sorted: mixed case, digits of varying length, a few words.
std::vector<std::string> names(int count, unsigned seed) {
    static const char* const stems[] = {"IMG_", "img", "DSC", "Photo ", "holiday-", "Scan"};
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result.push_back(std::string(stems[i % 6]) + std::to_string(i * 7919 % (count * 3)) + "_" +
                         std::to_string(i));
    std::shuffle(result.begin(), result.end(), std::mt19937(seed));
    return result;
}

std::string makeFileFolder(const std::string& root, int count) {
    std::string folder = root + "/files_" + std::to_string(count) + "/";
    std::filesystem::create_directory(folder);
    for (const std::string& name : names(count, static_cast<unsigned>(count))) touch(folder + name + ".jpg");
    return folder;
}

// Each subfolder holds two files; every second one also a subfolder.
std::string makeSubfolderFolder(const std::string& root, int count) {
    std::string folder = root + "/folders_" + std::to_string(count) + "/";
    std::filesystem::create_directory(folder);
    int i = 0;
    for (const std::string& name : names(count, 99)) {
        const std::string sub = folder + name + "/";
        std::filesystem::create_directory(sub);
        touch(sub + "a.jpg");
        touch(sub + "b.jpg");
        if (i++ % 2 == 0) std::filesystem::create_directory(sub + "inner");
    }
    return folder;
}

bool isDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// readdir over the folder, one stat by full path per entry; `onFolder` is
// called for each entry that is a folder.
int enumerateAndStat(const std::string& folder, const std::function<bool(const std::string&)>& onFolder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int seen = 0;
    std::string path;
    while (const dirent* entry = ::readdir(dir)) {
        if (isDot(entry->d_name)) continue;
        path.assign(folder).append(entry->d_name);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) continue;
        ++seen;
        if (S_ISDIR(st.st_mode) && onFolder && !onFolder(path + "/")) break;
    }
    ::closedir(dir);
    return seen;
}

int bareFiles(const std::string& folder) { return enumerateAndStat(folder, {}); }

int bareFolders(const std::string& folder) {
    return enumerateAndStat(folder, [](const std::string& sub) {
        bool found = false;
        enumerateAndStat(sub, [&](const std::string&) {
            found = true;
            return false;
        });
        return true;
    });
}

template <typename Work>
double millisecondsOf(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Result {
    double bare;
    double scan;
    int listed;
};

// Alternates the two, so both see the same state of the caches.
Result measure(const std::function<int()>& bare, const std::function<int()>& scan) {
    bare();
    scan();
    std::vector<double> bareTimes, scanTimes;
    int listed = 0;
    for (int run = 0; run < kRuns; ++run) {
        bareTimes.push_back(millisecondsOf(bare));
        scanTimes.push_back(millisecondsOf([&] { listed = scan(); }));
    }
    return {median(bareTimes), median(scanTimes), listed};
}

}  // namespace

int main() {
    using namespace sorvane;
    const char* base = std::getenv("TMPDIR");
    std::string root = std::string(base && *base ? base : "/tmp") + "/sorvane-bench-XXXXXX";
    if (::mkdtemp(root.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }

    const Listing listing(platform::nativeFileSystem(), platform::nativePathRules());
    const platform::Collator& collator = platform::userCollator();
    EntryList entries(collator, EntryList::Duplicates::ByteIdentical);
    // The refresh's work: empty the list, scan, and read the result back once.
    const auto scanFiles = [&](const std::string& folder) {
        entries.clear();
        listing.ScanFiles(folder, entries);
        return entries.count() > 0 && !entries.path(entries.count() - 1).empty() ? entries.count() : 0;
    };
    const auto scanFolders = [&](const std::string& folder) {
        entries.clear();
        listing.ScanFolders(folder, entries);
        return entries.count() > 0 && !entries.path(entries.count() - 1).empty() ? entries.count() : 0;
    };

    std::printf("collation locale: %s; median of %d runs\n\n",
                platform::IcuCollator(nullptr).actualLocale().c_str(), kRuns);
    std::printf("%-22s %8s %12s %12s %7s %16s\n", "folder", "entries", "bare ms", "scan ms", "ratio",
                "scan/(n log n)");

    double firstPerNLogN = 0;
    for (int count : {1000, 10000, 100000}) {
        const std::string folder = makeFileFolder(root, count);
        const Result r = measure([&] { return bareFiles(folder); }, [&] { return scanFiles(folder); });
        const double perNLogN = r.scan / (count * std::log2(count));
        if (firstPerNLogN == 0) firstPerNLogN = perNLogN;
        std::printf("%-22s %8d %12.2f %12.2f %7.2f %16.2f\n", ("files " + std::to_string(count)).c_str(),
                    r.listed, r.bare, r.scan, r.scan / r.bare, perNLogN / firstPerNLogN);
    }
    {
        const int count = 10000;
        const std::string folder = makeSubfolderFolder(root, count);
        const Result r = measure([&] { return bareFolders(folder); }, [&] { return scanFolders(folder); });
        std::printf("%-22s %8d %12.2f %12.2f %7.2f %16s\n", ("subfolders " + std::to_string(count)).c_str(),
                    r.listed, r.bare, r.scan, r.scan / r.bare, "-");
    }
    std::printf(
        "\nratio: scan time / bare enumeration + stat (+ look-ahead) time; target at most 2.0\n"
        "scan/(n log n): scan time per n log2 n, relative to the first row; flat means n log n growth\n");

    entries.clear();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
