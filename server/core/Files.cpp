/*
 * Creates private folders, and reads and replaces whole files, throwing when a step fails.
 */
#include "server/core/Files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Corvel::Server {

void CreatePrivateFolder(const std::filesystem::path& folder) {
    // True only when the folder was made now, so an existing one keeps its permissions.
    if (std::filesystem::create_directories(folder)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
}

void WritePrivateFile(const std::filesystem::path& file, std::string_view text) {
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces it in one step.
    auto temporary = file.string() + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        throw std::system_error(errno, std::generic_category(), "Cannot create " + file.string());
    }
    // A short write counts as failure, and the data is flushed before the rename can expose it.
    const bool written = write(descriptor, text.data(), text.size()) == std::ssize(text) && fsync(descriptor) == 0;
    close(descriptor);
    if (!written) {
        std::filesystem::remove(temporary);
        throw std::runtime_error("Cannot write " + file.string());
    }
    std::filesystem::rename(temporary, file);
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("Cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(stream), {}};
}

} // namespace Corvel::Server
