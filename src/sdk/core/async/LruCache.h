#pragma once

#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"

#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace Corvel::Sdk {

/// Keeps the most recently used entries, each perhaps for a limited time. Safe on any thread.
template <class Key, class Value>
class LruCache {
public:
    /// With a negative time to live, entries never expire.
    explicit LruCache(int capacity, std::optional<TimeSpan> ttl = {}) : _capacity(capacity), _ttl(ttl) {
        if (capacity <= 0) {
            throw std::invalid_argument("Capacity must be greater than zero");
        }
        if (ttl == TimeSpan::Zero()) {
            throw std::invalid_argument(
                "TTL cannot be zero. Zero TTL means 'don't cache' and should be handled at the caller layer.");
        }
    }

    std::optional<Value> TryGet(const Key& key) {
        const std::scoped_lock lock(_lock);
        const auto found = _cacheIndex.find(key);
        if (found == _cacheIndex.end()) {
            return std::nullopt;
        }
        if (DateTime::UtcNow() >= found->second->ExpiresAt) {
            Remove(key);
            return std::nullopt;
        }
        _cacheLru.splice(_cacheLru.begin(), _cacheLru, found->second);
        return found->second->Content;
    }

    void Set(const Key& key, Value value) {
        const std::scoped_lock lock(_lock);
        Remove(key);
        const DateTime expiry = _ttl > TimeSpan::Zero() ? DateTime::UtcNow() + *_ttl : DateTime::MaxValue();
        _cacheLru.push_front({key, std::move(value), expiry});
        _cacheIndex.emplace(key, _cacheLru.begin());
        if (std::ssize(_cacheLru) > _capacity) {
            Remove(Key(_cacheLru.back().Id));
        }
    }

    bool Evict(const Key& key) {
        const std::scoped_lock lock(_lock);
        return Remove(key);
    }

    void Clear() {
        const std::scoped_lock lock(_lock);
        _cacheIndex.clear();
        _cacheLru.clear();
    }

private:
    struct CacheEntry {
        Key Id;
        Value Content;
        DateTime ExpiresAt;
    };

    bool Remove(const Key& key) {
        const auto indexed = _cacheIndex.extract(key);
        if (indexed) {
            _cacheLru.erase(indexed.mapped());
        }
        return !indexed.empty();
    }

    std::mutex _lock;
    /// Most recently used first.
    std::list<CacheEntry> _cacheLru;
    std::unordered_map<Key, typename std::list<CacheEntry>::iterator> _cacheIndex;
    int _capacity;
    std::optional<TimeSpan> _ttl;
};

} // namespace Corvel::Sdk
