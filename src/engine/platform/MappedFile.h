#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace Corvel {

/// A whole file mapped into memory to be read, for large data that is read once: its pages come straight from the
/// system's file cache, with no copy on the heap. Safe on any thread.
class MappedFile {
public:
    /// Null when the file cannot be opened or is empty.
    static std::shared_ptr<const MappedFile> Open(const std::filesystem::path& path);

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const std::uint8_t> Bytes() const { return {_data, _size}; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    const std::uint8_t* _data;
    std::size_t _size;
};

} // namespace Corvel
