#include "browser/EntryList.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/Collator.h"

namespace sorvane {

namespace {

struct Entry {
    std::string key;  // the collator's sort key of the path
    std::string path;
    int flag = 0;
};

// Orders by sort key; with `byBytes`, paths whose keys are equal are kept
// apart by their bytes, so only the same path counts as the same entry.
struct EntryOrder {
    bool byBytes = false;
    bool operator()(const Entry& a, const Entry& b) const {
        if (int order = a.key.compare(b.key); order != 0) return order < 0;
        return byBytes && a.path < b.path;
    }
};

}  // namespace

// Entries live in a balanced tree, so adding n of them costs O(n log n)
// comparisons and no moves; reading by position uses an index rebuilt once
// after each run of changes.
struct EntryList::Impl {
    const platform::Collator& collator;
    std::set<Entry, EntryOrder> entries;
    mutable std::vector<const Entry*> index;
    mutable bool indexValid = true;

    Impl(const platform::Collator& c, Duplicates duplicates)
        : collator(c), entries(EntryOrder{duplicates == Duplicates::ByteIdentical}) {}

    const Entry* at(int position) const {
        if (!indexValid) {
            index.clear();
            index.reserve(entries.size());
            for (const Entry& entry : entries) index.push_back(&entry);
            indexValid = true;
        }
        if (position < 0 || static_cast<std::size_t>(position) >= index.size()) return nullptr;
        return index[static_cast<std::size_t>(position)];
    }
};

EntryList::EntryList(const platform::Collator& collator, Duplicates duplicates)
    : impl_(new Impl(collator, duplicates)) {}

EntryList::~EntryList() { delete impl_; }

EntryList::EntryList(EntryList&& other) noexcept : impl_(std::exchange(other.impl_, nullptr)) {}

EntryList& EntryList::operator=(EntryList&& other) noexcept {
    if (this != &other) {
        delete impl_;
        impl_ = std::exchange(other.impl_, nullptr);
    }
    return *this;
}

void EntryList::clear() {
    if (impl_ == nullptr) return;
    impl_->entries.clear();
    impl_->index.clear();
    impl_->indexValid = true;
}

bool EntryList::add(std::string path, int flag) {
    if (impl_ == nullptr) return false;
    Entry entry{impl_->collator.sortKey(path), std::move(path), flag};
    const bool added = impl_->entries.insert(std::move(entry)).second;
    if (added) impl_->indexValid = false;
    return added;
}

int EntryList::count() const { return impl_ == nullptr ? 0 : static_cast<int>(impl_->entries.size()); }

const std::string& EntryList::path(int index) const {
    static const std::string none;
    const Entry* entry = impl_ == nullptr ? nullptr : impl_->at(index);
    return entry != nullptr ? entry->path : none;
}

int EntryList::flag(int index) const {
    const Entry* entry = impl_ == nullptr ? nullptr : impl_->at(index);
    return entry != nullptr ? entry->flag : 0;
}

}  // namespace sorvane
