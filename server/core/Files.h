#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Corvel::Server {

/// Creates the folder, closed to other users, when it is missing.
void CreatePrivateFolder(const std::filesystem::path& folder);

/// Replaces the file, whole or not at all, with one that only its owner can read.
void WritePrivateFile(const std::filesystem::path& file, std::string_view text);

std::string ReadWholeFile(const std::filesystem::path& file);

} // namespace Corvel::Server
