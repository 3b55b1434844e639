#include "platform/PathRules.h"

namespace sorvane::platform {

namespace {

// Where the separators of a path lie, read from the front so that the
// second byte of a double-byte character is never taken for one.
struct Separators {
    std::size_t last = std::string_view::npos;  // last delimiter or drive separator
    bool lastIsDelimiter = false;
    bool lastFollowsSeparator = false;  // the character before it is one too
};

Separators findSeparators(std::string_view path, char delimiter, char driveSeparator,
                          PathRules::LeadBytePredicate isLeadByte) {
    Separators found;
    bool previousWasSeparator = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (isLeadByte != nullptr && isLeadByte(byte) && i + 1 < path.size()) {
            ++i;  // the pair is one character, neither half a separator
            previousWasSeparator = false;
            continue;
        }
        const bool isDelimiter = path[i] == delimiter;
        const bool isDrive = driveSeparator != '\0' && path[i] == driveSeparator;
        if (isDelimiter || isDrive) {
            found.last = i;
            found.lastIsDelimiter = isDelimiter;
            found.lastFollowsSeparator = previousWasSeparator;
        }
        previousWasSeparator = isDelimiter || isDrive;
    }
    return found;
}

}  // namespace

PathRules::PathRules(char delimiter, char driveSeparator, LeadBytePredicate isLeadByte,
                     bool caseSensitiveNames)
    : delimiter_(delimiter),
      driveSeparator_(driveSeparator),
      isLeadByte_(isLeadByte),
      caseSensitiveNames_(caseSensitiveNames) {}

const PathRules& PathRules::posix() {
    static const PathRules rules('/', '\0', nullptr, true);
    return rules;
}

bool PathRules::endsWithDelimiter(std::string_view path) const {
    // Without double-byte characters the last byte alone decides.
    if (isLeadByte_ == nullptr) return !path.empty() && path.back() == delimiter_;
    const Separators found = findSeparators(path, delimiter_, driveSeparator_, isLeadByte_);
    return found.lastIsDelimiter && found.last + 1 == path.size();
}

std::string PathRules::withTrailingDelimiter(std::string_view path) const {
    std::string result(path);
    if (!endsWithDelimiter(path)) result += delimiter_;
    return result;
}

std::string PathRules::withoutTrailingDelimiter(std::string_view path) const {
    if (endsWithDelimiter(path)) path.remove_suffix(1);
    return std::string(path);
}

std::string PathRules::lastComponent(std::string_view path) const {
    const Separators found = findSeparators(path, delimiter_, driveSeparator_, isLeadByte_);
    if (found.last == std::string_view::npos) return std::string(path);
    return std::string(path.substr(found.last + 1));
}

std::string PathRules::pathPart(std::string_view path) const {
    const Separators found = findSeparators(path, delimiter_, driveSeparator_, isLeadByte_);
    if (found.last == std::string_view::npos) return {};
    return std::string(path.substr(0, found.last + 1));
}

std::string PathRules::folderPart(std::string_view path) const {
    const Separators found = findSeparators(path, delimiter_, driveSeparator_, isLeadByte_);
    if (found.last == std::string_view::npos) return {};
    std::size_t length = found.last + 1;
    // A root keeps its delimiter: "\", "C:\", and the "\\" of a share.
    if (found.lastIsDelimiter && found.last > 0 && !found.lastFollowsSeparator) --length;
    return std::string(path.substr(0, length));
}

}  // namespace sorvane::platform
