/*
 * Sets up PathRules with the Windows separators and a lead-byte predicate, and keeps one shared
 * instance for code page 932, built on first use.
 */
#include "platform/windows_rules/WindowsPathRules.h"

namespace sorvane::platform {

PathRules windowsPathRules(PathRules::LeadBytePredicate isLeadByte) {
    return PathRules('\\', ':', isLeadByte, false);
}

bool isCodePage932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

const PathRules& windowsCodePage932PathRules() {
    static const PathRules rules = windowsPathRules(&isCodePage932LeadByte);
    return rules;
}

}  // namespace sorvane::platform
