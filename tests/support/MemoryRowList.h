#pragma once

#include <string>
#include <utility>
#include <vector>

#include "browser/EntryList.h"
#include "browser/RowList.h"

namespace sorvane::test {

// The rows of a list box held in memory, with a record of what the browser
// did to them. The user's own selection is `userSelects`, which the test
// follows with the browser's click handler.
class MemoryRowList final : public RowList {
public:
    struct Row {
        std::string path;
        int flag = 0;
    };

    void fill(const EntryList& entries) override {
        rows_.clear();
        selected_ = -1;
        for (int i = 0; i < entries.count(); ++i) rows_.push_back({entries.path(i), entries.flag(i)});
        ++fillCount_;
    }
    [[nodiscard]] int rowCount() const override { return static_cast<int>(rows_.size()); }
    [[nodiscard]] std::string rowPath(int row) const override {
        return valid(row) ? rows_[index(row)].path : std::string();
    }
    [[nodiscard]] int rowFlag(int row) const override { return valid(row) ? rows_[index(row)].flag : 0; }
    [[nodiscard]] int selectedRow() const override { return selected_; }
    void setSelectedRow(int row) override { selected_ = valid(row) ? row : -1; }
    void removeRow(int row) override {
        if (!valid(row)) return;
        rows_.erase(rows_.begin() + row);
        // A list box keeps no selection on a removed row.
        if (selected_ == row)
            selected_ = -1;
        else if (selected_ > row)
            --selected_;
    }

    // Selection by the user: the same change, after which the test calls the
    // browser's click handler as the list box's event would.
    void userSelects(int row) { setSelectedRow(row); }

    [[nodiscard]] std::vector<std::string> paths() const {
        std::vector<std::string> result;
        for (const Row& row : rows_) result.push_back(row.path);
        return result;
    }
    [[nodiscard]] std::vector<int> flags() const {
        std::vector<int> result;
        for (const Row& row : rows_) result.push_back(row.flag);
        return result;
    }
    [[nodiscard]] std::string selectedPath() const { return rowPath(selected_); }
    [[nodiscard]] int fillCount() const { return fillCount_; }

private:
    [[nodiscard]] bool valid(int row) const { return row >= 0 && row < rowCount(); }
    [[nodiscard]] static std::size_t index(int row) { return static_cast<std::size_t>(row); }

    std::vector<Row> rows_;
    int selected_ = -1;
    int fillCount_ = 0;
};

}  // namespace sorvane::test
