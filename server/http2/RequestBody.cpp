/*
 * Gathers a request's bytes in strings of at most `BlockBytes`, which `Append` fills one after
 * another and `Take` joins, with `_size` kept equal to the sum of their lengths.
 */
#include "server/http2/RequestBody.h"

#include <algorithm>

namespace Corvel::Server::Http2 {

void RequestBody::Append(std::string_view bytes) {
    _size += bytes.size();
    while (!bytes.empty()) {
        // Only the last block is ever partly full: with 65,000 bytes in it, an append of 1,000
        // puts 536 there and 464 in a new block.
        if (_blocks.empty() || _blocks.back().size() == BlockBytes) {
            _blocks.emplace_back();
            // The first grows as a text does, for most requests are a few hundred bytes; the others are whole blocks.
            if (_blocks.size() > 1) {
                _blocks.back().reserve(BlockBytes);
            }
        }
        auto& block = _blocks.back();
        const auto taken = std::min(bytes.size(), BlockBytes - block.size());
        block.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
    }
}

std::size_t RequestBody::Capacity() const {
    static const std::size_t inside = std::string().capacity();
    std::size_t bytes = _blocks.capacity() * sizeof(std::string);
    for (const auto& block : _blocks) {
        // Text short enough to lie inside the string object has no buffer to count; a longer one's
        // has a byte more, for the terminator.
        bytes += block.capacity() > inside ? block.capacity() + 1 : 0;
    }
    return bytes;
}

std::string RequestBody::Take() {
    std::string whole;
    if (_blocks.size() == 1) {
        whole = std::move(_blocks.front());
    } else {
        whole.reserve(_size);
        for (const auto& block : _blocks) {
            whole += block;
        }
    }
    Clear();
    return whole;
}

void RequestBody::Clear() {
    // The swap frees the vector's own buffer too, which `clear()` would keep.
    std::vector<std::string>().swap(_blocks);
    _size = 0;
}

} // namespace Corvel::Server::Http2
