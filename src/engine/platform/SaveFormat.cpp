/*
 * Keeps a two-line mark in the data directory: the layout number, then the version that wrote it.
 * Claim gets the mark through Read, throws on a higher layout before it writes anything, and
 * otherwise replaces the mark unless it already matches. A mark that is absent or unreadable
 * counts as none, so Claim writes a new one.
 */
#include "engine/platform/SaveFormat.h"

#include "engine/platform/Files.h"
#include "engine/platform/SingleInstance.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <sstream>

namespace Corvel {

std::optional<SaveFormat::Mark> SaveFormat::Read(const std::filesystem::path& dataDirectory) {
    std::optional<std::string> text;
    try {
        text = Files::ReadIfExists(PathIn(dataDirectory));
    } catch (const FileError& error) {
        Log::Warning(error.what());
    }
    if (!text) {
        return std::nullopt;
    }
    std::istringstream lines(*text);
    std::string format;
    Mark mark;
    std::getline(lines, format);
    std::getline(lines, mark.Version);
    const auto [end, error] = std::from_chars(format.data(), format.data() + format.size(), mark.Format);
    // The whole first line must be a number from 1 up: "2" passes, "2x" stops before the end, "0"
    // is too low and an empty line gives an error.
    if (error != std::errc() || end != format.data() + format.size() || mark.Format < 1) {
        Log::Warning(fmt::format("{} says no layout of the save that can be read; it is marked anew",
                                 PathIn(dataDirectory).string()));
        return std::nullopt;
    }
    return mark;
}

void SaveFormat::Claim(const std::filesystem::path& dataDirectory) {
    const std::optional<Mark> mark = Read(dataDirectory);
    if (mark && mark->Format > Current) {
        const std::string writer =
            mark->Version.empty() ? std::string("a newer version of Corvel") : fmt::format("Corvel {}", mark->Version);
        throw SaveFolderError(SaveFolderError::Kind::Newer, dataDirectory.string(), writer);
    }
    // A lower layout, or the same one under another version, falls through and is marked again.
    if (mark && mark->Format == Current && mark->Version == Application::Version) {
        return;
    }
    try {
        Files::Replace(PathIn(dataDirectory), fmt::format("{}\n{}\n", Current, Application::Version));
    } catch (const FileError& error) {
        // The save's own writes say so to the player; the mark is written again at the next start.
        Log::Warning(error.what());
    }
}

} // namespace Corvel
