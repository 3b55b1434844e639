#pragma once

#include <string>
#include <string_view>

namespace sorvane {

namespace platform {
class Collator;
}

// A sorted list of full paths, each with a one-byte flag (the has-subfolder
// flag of a folder listing, 0 in a file listing). The order is the
// collator's; a new path goes to the first position whose path compares
// greater than or equal to it. What counts as a duplicate (dropped, the
// entry present keeping its flag) depends on the path rules:
//  - Duplicates::CompareEqual: any path that compares equal, for the
//    Windows port's path rules (platform/windows_rules/), whose names are
//    not case-sensitive;
//  - Duplicates::ByteIdentical: only the same bytes; different paths that
//    compare equal are both kept, ordered by their bytes (POSIX).
// Adding n entries costs O(n log n) in time, reading them back O(n).
class EntryList {
public:
    enum class Duplicates { CompareEqual, ByteIdentical };

    EntryList(const platform::Collator& collator, Duplicates duplicates);
    ~EntryList();
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;
    EntryList(EntryList&&) noexcept;
    EntryList& operator=(EntryList&&) noexcept;

    void clear();
    // Returns false when the path was a duplicate and nothing changed.
    bool add(std::string path, int flag = 0);

    [[nodiscard]] int count() const;
    // An index outside the list gives an empty path and flag 0. The path
    // returned stays valid until the list next changes.
    [[nodiscard]] const std::string& path(int index) const;
    [[nodiscard]] int flag(int index) const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace sorvane
