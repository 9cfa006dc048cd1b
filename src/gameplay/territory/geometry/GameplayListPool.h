#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace Corvel {

void WarnOfBuffersLimit(std::string_view elementName, int activeBuffers);

/// Working lists that keep their storage between uses. The limit is only there to report a leak.
template <class T>
class GameplayListPool {
public:
    /// A list on loan: use it as any vector. It goes back to its pool at the end of its scope.
    class List : public std::vector<T> {
    public:
        List(GameplayListPool& pool, std::vector<T> storage) : std::vector<T>(std::move(storage)), _pool(pool) {}
        List(const List&) = delete;
        List& operator=(const List&) = delete;
        ~List() { _pool.Return(std::move(*this)); }

    private:
        GameplayListPool& _pool;
    };

    GameplayListPool(std::string_view elementName, int buffersCount, std::size_t bufferCapacity, int buffersLimit)
        : _elementName(elementName), _bufferCapacity(bufferCapacity), _buffersLimit(buffersLimit) {
        for (int i = 0; i < buffersCount; ++i) {
            _buffers.emplace_back().reserve(bufferCapacity);
        }
    }

    List Fetch() { return List(*this, Take()); }

    /// A list that starts as a copy of `items`.
    template <class Range>
    List Fetch(const Range& items) {
        std::vector<T> storage = Take();
        storage.assign(items.begin(), items.end());
        return List(*this, std::move(storage));
    }

private:
    std::vector<T> Take() {
        if (++_activeBuffers > _buffersLimit) {
            WarnOfBuffersLimit(_elementName, _activeBuffers);
        }
        std::vector<T> storage;
        if (!_buffers.empty()) {
            storage = std::move(_buffers.back());
            _buffers.pop_back();
        }
        storage.clear();
        storage.reserve(_bufferCapacity);
        return storage;
    }

    void Return(std::vector<T> storage) {
        --_activeBuffers;
        _buffers.push_back(std::move(storage));
    }

    std::vector<std::vector<T>> _buffers;
    std::string_view _elementName;
    std::size_t _bufferCapacity;
    int _buffersLimit;
    int _activeBuffers = 0;
};

} // namespace Corvel
