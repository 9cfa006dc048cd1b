/*
 * Maps a whole file read-only and hands out a shared owner whose destructor unmaps it, so a span
 * from Bytes() is valid only while an owner lives.
 */
#include "engine/platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvel {

std::shared_ptr<const MappedFile> MappedFile::Open(const std::filesystem::path& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return nullptr;
    }
    struct stat status{};
    void* data = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file skips it and ends as null through the
    // MAP_FAILED check.
    if (::fstat(file, &status) == 0 && status.st_size > 0) {
        data = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, file, 0);
    }
    // The mapping outlives the descriptor.
    ::close(file);
    if (data == MAP_FAILED) {
        return nullptr;
    }
    return std::shared_ptr<const MappedFile>(
        new MappedFile(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(status.st_size)));
}

MappedFile::~MappedFile() {
    ::munmap(const_cast<std::uint8_t*>(_data), _size);
}

} // namespace Corvel
