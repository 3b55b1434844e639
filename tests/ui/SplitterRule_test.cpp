/*
 * Checks widthsAfterDrag, which works out three pane widths from the old widths, the list being
 * dragged and the width wanted for it. The cases start from the same widths and vary the list and
 * the wanted width; one further test starts from a collapsed list.
 */
#include "ui/SplitterRule.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace sorvane {

// Stands in sorvane itself, beside PaneWidths, because argument-dependent lookup does not look
// into the unnamed namespace below.
void PrintTo(const PaneWidths& w, std::ostream* out) {
    *out << "{" << w.folderList << ", " << w.fileList << ", " << w.preview << "}";
}

namespace {

struct DragCase {
    const char* name;
    SplitList list;
    int wanted;
    PaneWidths after;
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

// Two lists of 153 beside a preview of 500: 806 pixels in all.
const PaneWidths kStart{153, 153, 500};

class SplitterRuleTest : public testing::TestWithParam<DragCase> {};

TEST_P(SplitterRuleTest, ResizesTheListLeftOfTheSplitter) {
    const DragCase& c = GetParam();
    EXPECT_EQ(widthsAfterDrag(kStart, c.list, c.wanted), c.after);
}

// The preview takes up the difference, so the sum stays 806. A wanted width of 30 or less
// collapses the list to 0, giving the preview 500 + 153 = 653. The widest list leaves the preview
// 30: 806 - 153 - 30 = 623.
INSTANTIATE_TEST_SUITE_P(
    Drags, SplitterRuleTest,
    testing::Values(DragCase{"FolderWider", SplitList::Folder, 200, {200, 153, 453}},
                    DragCase{"FolderNarrower", SplitList::Folder, 100, {100, 153, 553}},
                    DragCase{"FolderAt31Stays", SplitList::Folder, 31, {31, 153, 622}},
                    DragCase{"FolderAt30Collapses", SplitList::Folder, 30, {0, 153, 653}},
                    DragCase{"FolderAt1Collapses", SplitList::Folder, 1, {0, 153, 653}},
                    DragCase{"FolderBeyondLeftEdge", SplitList::Folder, -40, {0, 153, 653}},
                    DragCase{"FolderStopsAtPreview30", SplitList::Folder, 800, {623, 153, 30}},
                    DragCase{"FileWider", SplitList::File, 300, {153, 300, 353}},
                    DragCase{"FileAt30Collapses", SplitList::File, 30, {153, 0, 653}},
                    DragCase{"FileStopsAtPreview30", SplitList::File, 700, {153, 623, 30}}),
    [](const testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

TEST(SplitterRule, CollapsedListOpensAgain) {
    EXPECT_EQ(widthsAfterDrag({0, 153, 653}, SplitList::Folder, 120), (PaneWidths{120, 153, 533}));
}

}  // namespace
}  // namespace sorvane
