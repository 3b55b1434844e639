#pragma once

#include <string>
#include <string_view>

namespace sorvane::platform {

// The rules that split a path (a byte string) into its parts: a delimiter,
// maybe a drive separator, maybe a code page whose double-byte characters
// may hold a delimiter byte as their second byte. The POSIX rules the
// program uses on Linux have delimiter '/' and no drive separator; UTF-8
// needs no lead-byte test, since no byte of a multi-byte character is below
// 0x80. The Windows port's rules are in platform/windows_rules/.
class PathRules {
public:
    using LeadBytePredicate = bool (*)(unsigned char);

    // `driveSeparator` '\0' for none, `isLeadByte` nullptr when no byte
    // leads a pair.
    PathRules(char delimiter, char driveSeparator, LeadBytePredicate isLeadByte, bool caseSensitiveNames);

    [[nodiscard]] static const PathRules& posix();

    [[nodiscard]] char delimiter() const { return delimiter_; }
    // Whether two different paths that compare equal under the locale's
    // case-insensitive order still name two entries (true on POSIX, whose
    // folders are case-sensitive and whose names are arbitrary bytes).
    [[nodiscard]] bool caseSensitiveNames() const { return caseSensitiveNames_; }

    // The path itself when it ends with the delimiter, else with one
    // appended; the empty path gives the delimiter alone.
    [[nodiscard]] std::string withTrailingDelimiter(std::string_view path) const;
    // The path with exactly one final delimiter removed, if it ends with one.
    [[nodiscard]] std::string withoutTrailingDelimiter(std::string_view path) const;
    // The text after the last delimiter or drive separator; the whole path
    // when it holds neither; empty when it ends with one.
    [[nodiscard]] std::string lastComponent(std::string_view path) const;
    // The text up to and including the last delimiter or drive separator;
    // empty when it holds neither.
    [[nodiscard]] std::string pathPart(std::string_view path) const;
    // The path part without its final delimiter, except when that delimiter
    // is the first character or follows a drive separator or another
    // delimiter (C:\Tools\x.exe gives C:\Tools, C:\x.exe gives C:\).
    [[nodiscard]] std::string folderPart(std::string_view path) const;
    // Whether the path's last character is a delimiter (not a trail byte).
    [[nodiscard]] bool endsWithDelimiter(std::string_view path) const;

private:
    char delimiter_;
    char driveSeparator_;           // '\0' when the rules have none
    LeadBytePredicate isLeadByte_;  // nullptr when no byte leads a pair
    bool caseSensitiveNames_;
};

// The rules of the system the program runs on.
[[nodiscard]] const PathRules& nativePathRules();

}  // namespace sorvane::platform
