#pragma once

#include <vector>

namespace sorvane {

// The rows of a list of `count` to decode ahead of row `current`, nearest
// first: three in the direction of travel (from row `previous` to
// `current`; down when they are the same) and the one behind. Rows outside
// the list are left out.
[[nodiscard]] std::vector<int> prefetchRows(int current, int previous, int count);

}  // namespace sorvane
