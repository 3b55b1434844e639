#pragma once

namespace sorvane {

// The widths of the three panes, left to right, without the splitters.
struct PaneWidths {
    int folderList = 0;
    int fileList = 0;
    int preview = 0;

    friend bool operator==(const PaneWidths&, const PaneWidths&) = default;
};

// Which list a splitter resizes: the one on its left.
enum class SplitList { Folder, File };

inline constexpr int kCollapseWidth = 30;  // a list this wide or less collapses to 0
inline constexpr int kMinPreviewWidth = 30;

// The widths after the user drags the splitter of `list` so that the list
// would be `wanted` pixels wide: the other list keeps its width, the preview
// takes the rest, yet keeps at least kMinPreviewWidth; a list left
// kCollapseWidth wide or less collapses to 0.
[[nodiscard]] PaneWidths widthsAfterDrag(PaneWidths before, SplitList list, int wanted);

}  // namespace sorvane
