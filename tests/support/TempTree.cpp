/*
 * Builds throwaway file trees for tests and reads files back. The constructor makes a uniquely
 * named root, the helpers turn relative paths into full ones under it and return those, and the
 * destructor removes it all. Failures while building throw; failures while removing are ignored.
 */
#include "tests/support/TempTree.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::test {

namespace {

// Reads errno, so call it before anything else can change it.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void makeParents(const std::string& path) {
    std::filesystem::path p(path);
    std::filesystem::create_directories(p.parent_path());
}

}  // namespace

TempTree::TempTree() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the X's in place, so pattern must be
    // writable and afterwards holds the real name.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sorvane-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
    root_ = pattern;
}

TempTree::~TempTree() {
    std::error_code ignored;
    // Make every folder writable first, so read-only fixtures go too.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // chmod follows symlinks, so without this check a link could change a folder outside the
        // tree.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(root_.c_str(), 0700);
    // The error_code overload reports failures without throwing, as a destructor needs.
    std::filesystem::remove_all(root_, ignored);
}

std::string TempTree::path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

std::string TempTree::makeFolder(std::string_view relative) {
    std::string full = path(relative);
    std::filesystem::create_directories(full);
    return full;
}

std::string TempTree::writeFile(std::string_view relative, std::string_view content) {
    std::string full = path(relative);
    makeParents(full);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    if (!out) fail("open " + full);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return full;
}

std::string TempTree::makeSymlink(std::string_view target, std::string_view relative) {
    std::string full = path(relative);
    makeParents(full);
    // The target is stored as given, not taken under the root, and may be missing; an existing
    // `full` makes this throw.
    if (::symlink(std::string(target).c_str(), full.c_str()) != 0) fail("symlink " + full);
    return full;
}

std::string TempTree::makeFifo(std::string_view relative) {
    std::string full = path(relative);
    makeParents(full);
    if (::mkfifo(full.c_str(), 0600) != 0) fail("mkfifo " + full);
    return full;
}

bool pathExists(const std::string& path) {
    // lstat does not follow links, so a dangling symlink exists too.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened reads as empty.
    out << in.rdbuf();
    return out.str();
}

}  // namespace sorvane::test
