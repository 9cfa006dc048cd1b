/*
 * Maps an ordered dictionary to and from JSON through two lists, in which a key and its value
 * share an index. Writing fills the lists in iteration order; reading parses both before it
 * rebuilds the map, and throws on uneven lists or a repeated key.
 */
#pragma once

#include "engine/data/JsonMapping.h"
#include "engine/data/OrderedMap.h"

#include <fmt/format.h>

#include <vector>

namespace Corvel {

/// A dictionary that is stored as two parallel lists: `{"keys":[3,5],"values":[1,2]}`.
template <class Key, class Value>
class SerializableDictionary : public OrderedMap<Key, Value> {
public:
    using OrderedMap<Key, Value>::OrderedMap;

    Json WriteJson(const JsonOptions& options) const {
        Lists lists;
        for (const auto& [key, value] : *this) {
            lists.Keys.push_back(key);
            lists.Values.push_back(value);
        }
        return JsonMapping::Write(lists, options);
    }

    /// A repeated key throws, and leaves the pairs before it.
    void ReadJson(const Json& json, const JsonOptions& options) {
        Lists lists;
        JsonMapping::Read(json, lists, options);
        // Clearing waits for the parse, so the old pairs survive if Read throws. Uneven lists are
        // found later and leave the map empty.
        this->clear();
        if (lists.Keys.size() != lists.Values.size()) {
            throw JsonError(fmt::format("there are {} keys and {} values after deserialization. Make sure that both "
                                        "key and value types are serializable.",
                                        lists.Keys.size(), lists.Values.size()));
        }
        for (std::size_t index = 0; index < lists.Keys.size(); ++index) {
            // On a repeat, try_emplace keeps the earlier pair: the keys 3, 5, 3 throw at index 2,
            // with 3 and 5 already in the map.
            if (!this->try_emplace(lists.Keys[index], std::move(lists.Values[index])).second) {
                throw JsonError(fmt::format("Key {} of the dictionary repeats an earlier one", index));
            }
        }
    }

private:
    struct Lists {
        std::vector<Key> Keys;
        std::vector<Value> Values;
        CORVEL_FIELDS(Named("keys", Keys), Named("values", Values))
    };
};

template <class Key, class Value>
using DataDictionary = SerializableDictionary<Key, Value>;

} // namespace Corvel
