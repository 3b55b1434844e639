#pragma once

#include <string>

#include "about/rules/NumberFormat.h"
#include "platform/types/StatusSnapshot.h"

namespace sorvane {

// The nine lines of the system and process report, one per report label.
struct StatusReportLines {
    std::string phys;
    std::string pageFile;
    std::string virtualMemory;
    std::string workingSetSize;
    std::string pageFaultCount;
    std::string pagefileUsage;
    std::string pagedPoolUsage;
    std::string nonPagedPoolUsage;
    std::string processTime;
};

[[nodiscard]] StatusReportLines ReportLinesOf(const platform::StatusSnapshot& snapshot,
                                              const NumberSeparators& separators);

}  // namespace sorvane
