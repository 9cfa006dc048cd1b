/*
 * Turns small kernel text files into strings, integers and sorted path lists, reporting each
 * failure as an empty result so that callers can probe paths that may not exist.
 */
#include "qa/performance/SysfsText.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace Corvel {

namespace {

// The kernel's values are a few bytes long; anything longer is not one of them.
constexpr std::size_t MaxLength = 4096;

} // namespace

std::optional<std::string> SysfsText::Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    std::string text(MaxLength, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case here, so
    // only the bad bit counts as an error.
    if (file.bad()) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

std::optional<int> SysfsText::ReadInt(const std::filesystem::path& path) {
    const std::optional<std::string> text = Read(path);
    if (!text) {
        return std::nullopt;
    }
    const auto first = text->find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const auto last = text->find_last_not_of(" \t\r\n");
    const char* begin = text->data() + first;
    const char* end = text->data() + last + 1;
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The number must fill the trimmed text: "42000\n" gives 42000, while "42 C" or a value too
    // large for an int gives nothing.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::filesystem::path> SysfsText::Entries(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> entries;
    std::error_code failure;
    for (std::filesystem::directory_iterator it(directory, failure), end; !failure && it != end;
         it.increment(failure)) {
        entries.push_back(it->path());
    }
    // Directory order is unspecified, so sorting makes it repeatable; it compares text, putting
    // thermal_zone10 before thermal_zone2.
    std::ranges::sort(entries);
    return entries;
}

} // namespace Corvel
