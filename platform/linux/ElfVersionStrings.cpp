#include "platform/VersionStrings.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include <elf.h>

#include "platform/ReadOnlyFile.h"
#include "platform/linux/ElfVersionStrings.h"

namespace sorvane::platform {

namespace {

// Larger sections or header tables than these are no version strings of ours.
constexpr std::uint64_t MaxSectionSize = 64 * 1024;
constexpr std::uint64_t MaxSectionCount = 1U << 16;

// Reads exactly what is asked for from the executable, or fails. Only a
// regular file is opened: a FIFO or a device given as the path is never
// opened, so it can neither hang the read nor release a writer.
class ExactReader {
public:
    explicit ExactReader(const std::string& path) : file_(ReadOnlyFile::open(path)) {}

    // Exactly `length` bytes at `offset`, or false.
    bool read(std::uint64_t offset, void* into, std::uint64_t length) const {
        const std::uint64_t size = file_.size();
        if (!file_.isOpen() || offset > size || length > size - offset) return false;
        const std::int64_t got = file_.readAt(offset, into, static_cast<std::size_t>(length));
        return got >= 0 && static_cast<std::uint64_t>(got) == length;
    }

    template <typename T>
    bool read(std::uint64_t offset, T& value) const {
        return read(offset, &value, sizeof value);
    }

private:
    ReadOnlyFile file_;
};

template <typename Header, typename SectionHeader>
std::optional<std::string> versionSection(const ExactReader& file) {
    Header header{};
    if (!file.read(0, header) || header.e_shoff == 0 || header.e_shentsize != sizeof(SectionHeader))
        return {};
    auto sectionAt = [&](std::uint64_t index, SectionHeader& section) {
        return file.read(header.e_shoff + index * sizeof(SectionHeader), section);
    };
    // Counts that do not fit the header are kept in section 0.
    SectionHeader first{};
    if (!sectionAt(0, first)) return {};
    std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    std::uint64_t namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    SectionHeader names{};
    if (count > MaxSectionCount || namesIndex >= count || !sectionAt(namesIndex, names)) return {};

    for (std::uint64_t index = 1; index < count; ++index) {
        SectionHeader section{};
        if (!sectionAt(index, section) || section.sh_type != SHT_PROGBITS) continue;
        std::array<char, VersionSectionName.size() + 1> name{};
        if (section.sh_name >= names.sh_size || names.sh_size - section.sh_name < name.size() ||
            !file.read(names.sh_offset + section.sh_name, name.data(), name.size()))
            continue;
        if (std::string_view(name.data(), VersionSectionName.size()) != VersionSectionName ||
            name.back() != '\0')
            continue;
        if (section.sh_size > MaxSectionSize) return {};
        std::string content(section.sh_size, '\0');
        if (!file.read(section.sh_offset, content.data(), content.size())) return {};
        return content;
    }
    return {};
}

std::optional<std::string> versionSectionOf(const std::string& path) {
    const ExactReader file(path);
    std::array<unsigned char, EI_NIDENT> ident{};
    if (!file.read(0, ident.data(), ident.size()) || std::memcmp(ident.data(), ELFMAG, SELFMAG) != 0)
        return {};
    // Only files in this machine's byte order carry strings this build wrote.
    constexpr unsigned char nativeOrder =
        std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != nativeOrder) return {};
    if (ident[EI_CLASS] == ELFCLASS64) return versionSection<Elf64_Ehdr, Elf64_Shdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32) return versionSection<Elf32_Ehdr, Elf32_Shdr>(file);
    return {};
}

std::string_view trimmed(std::string_view text) {
    auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlankOrControl(text.back())) text.remove_suffix(1);
    return text;
}

// The NUL-terminated text at `at`, advancing `at` past its NUL; nullopt
// when the blob ends first.
std::optional<std::string_view> nextText(std::string_view blob, std::size_t& at) {
    auto end = blob.find('\0', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view text = blob.substr(at, end - at);
    at = end + 1;
    return text;
}

}  // namespace

std::string VersionValueOf(std::string_view blob, std::string_view key) {
    std::size_t at = 0;
    auto marker = nextText(blob, at);
    if (!marker || *marker != VersionBlobMarker || key.empty()) return {};
    for (;;) {
        auto name = nextText(blob, at);
        if (!name || name->empty()) return {};
        auto value = nextText(blob, at);
        if (!value) return {};
        if (*name == key) return std::string(trimmed(*value));
    }
}

std::string ExecutableVersionString(const std::string& path, std::string_view key) {
    auto section = versionSectionOf(path);
    return section ? VersionValueOf(*section, key) : std::string();
}

}  // namespace sorvane::platform
