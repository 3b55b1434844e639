#pragma once

#include <string>
#include <string_view>

namespace sorvane::test {

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes. Paths are bytes, relative paths
// are taken under the root; helpers create parents as needed.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The root folder, without a trailing '/'.
    [[nodiscard]] const std::string& root() const { return root_; }
    // root() + '/' + relative
    [[nodiscard]] std::string path(std::string_view relative) const;

    std::string makeFolder(std::string_view relative);
    std::string writeFile(std::string_view relative, std::string_view content = {});
    std::string makeSymlink(std::string_view target, std::string_view relative);
    std::string makeFifo(std::string_view relative);

private:
    std::string root_;
};

[[nodiscard]] bool pathExists(const std::string& path);  // lstat succeeds
[[nodiscard]] std::string readWholeFile(const std::string& path);

}  // namespace sorvane::test
