#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Server::Http2 {

/// A request's bytes as they arrive: past its first block it grows a block at a time, so that a large request is
/// never copied as it grows and leaves no outgrown buffers in the allocator's keeping, which would cost more than the
/// request is counted at.
class RequestBody {
public:
    static constexpr std::size_t BlockBytes = 64 * 1024;

    void Append(std::string_view bytes);
    std::size_t Size() const { return _size; }
    /// What its blocks take in all.
    std::size_t Capacity() const;
    /// All of it in one piece; it is left empty.
    std::string Take();
    /// Lets go of all of it.
    void Clear();

private:
    std::vector<std::string> _blocks;
    std::size_t _size = 0;
};

} // namespace Corvel::Server::Http2
