#include "about/core/AboutTexts.h"

#include "platform/FileNameText.h"
#include "platform/PathRules.h"

namespace sorvane {

std::string InfoFormCaption(std::string_view applicationTitle, std::string_view fileVersion) {
    return std::string(applicationTitle) + " Ver." + std::string(fileVersion) + " - InfoForm";
}

std::string ExecutableFileName(std::string_view executablePath) {
    return platform::nativePathRules().lastComponent(executablePath);
}

std::string ExecutableFolder(std::string_view executablePath) {
    return platform::nativePathRules().pathPart(executablePath);
}

std::string ShortcutName(std::string_view executablePath) {
    std::string name = ExecutableFileName(executablePath);
    auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// The file name goes in as its display text, percent-encoded: a '&', '#'
// or '%' in it must not add fields to the message (an attachment, say) or
// cut the link short.
std::string MailLink(std::string_view address, std::string_view executableFileName) {
    const std::string name = platform::PercentEncoded(platform::FileNameDisplayText(executableFileName));
    return "MailTo:" + std::string(address) + "?subject=from [" + name + "] user";
}

}  // namespace sorvane
