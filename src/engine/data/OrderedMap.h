/*
 * Keeps the entries in a vector, in the order they came, and a hash table from each key to its
 * index there. Lookups go through the table and then straight into the vector. The two must hold
 * the same keys and matching indexes, so whatever adds, removes or clears entries has to update
 * both. Iterators are those of the vector and leave the key writable, but changing a key through
 * one would break the lookup.
 */
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvel {

/// A hash map that iterates in insertion order, so that what is drawn, saved or sent from it is repeatable. It has
/// the standard maps' interface. As with a vector, adding or erasing invalidates references; erasing is linear.
template <class Key, class Value, class Hash = std::hash<Key>>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) {
            // A key listed twice keeps its first place and takes its last value.
            insert_or_assign(key, value);
        }
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    bool contains(const Key& key) const { return _positions.contains(key); }
    // An absent key has the position `size()`, so this gives `end()`.
    iterator find(const Key& key) { return begin() + PositionOf(key); }
    const_iterator find(const Key& key) const { return begin() + PositionOf(key); }
    Value& at(const Key& key) { return begin()[_positions.at(key)].second; }
    const Value& at(const Key& key) const { return begin()[_positions.at(key)].second; }
    // An absent key is added with a value-initialised value, such as 0 for an `int`.
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    /// The value, or null.
    Value* TryGet(const Key& key) { return contains(key) ? &at(key) : nullptr; }
    const Value* TryGet(const Key& key) const { return contains(key) ? &at(key) : nullptr; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        if (const auto existing = find(key); existing != end()) {
            return {existing, false};
        }
        _entries.emplace_back(key, Value(std::forward<Args>(args)...));
        _positions.emplace(_entries.back().first, std::ssize(_entries) - 1);
        return {end() - 1, true};
    }

    /// A key that is already there keeps its place.
    void insert_or_assign(const Key& key, Value value) {
        if (Value* existing = TryGet(key)) {
            *existing = std::move(value);
        } else {
            try_emplace(key, std::move(value));
        }
    }

    iterator erase(const_iterator entry) {
        // Comes before the vector's erase, which would put another entry's key behind `entry`.
        _positions.erase(entry->first);
        const auto next = _entries.erase(entry);
        for (auto moved = next; moved != end(); ++moved) {
            // Later entries move one place down: erasing the first of a, b, c leaves b at 0 and c
            // at 1.
            --_positions.at(moved->first);
        }
        return next;
    }

    std::size_t erase(const Key& key) {
        if (!contains(key)) {
            return 0;
        }
        erase(find(key));
        return 1;
    }

    void clear() {
        _entries.clear();
        _positions.clear();
    }

    // Order counts: the same entries added in another order are not equal.
    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    std::ptrdiff_t PositionOf(const Key& key) const {
        const auto found = _positions.find(key);
        return found == _positions.end() ? std::ssize(_entries) : found->second;
    }

    std::vector<value_type> _entries;
    std::unordered_map<Key, std::ptrdiff_t, Hash> _positions;
};

} // namespace Corvel
