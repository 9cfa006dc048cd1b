#pragma once

#include <algorithm>
#include <vector>

namespace Corvel::Lockstep {

/// A list inside a component. Copying a frame over another reuses the list's storage.
template <class T>
using FrameList = std::vector<T>;

/// A map of a handful of entries inside a component, which iterates in the order of insertion.
template <class K, class V>
struct FrameDictionary {
    struct Entry {
        K Key;
        V Value;
    };

    FrameList<Entry> Entries;

    const V* Find(const K& key) const {
        const auto found = std::ranges::find(Entries, key, &Entry::Key);
        return found == Entries.end() ? nullptr : &found->Value;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    void Set(const K& key, const V& value) {
        const auto found = std::ranges::find(Entries, key, &Entry::Key);
        if (found == Entries.end()) {
            Entries.push_back({key, value});
        } else {
            found->Value = value;
        }
    }
    void Remove(const K& key) {
        std::erase_if(Entries, [&](const Entry& entry) { return entry.Key == key; });
    }
    void Clear() { Entries.clear(); }
};

} // namespace Corvel::Lockstep
