#pragma once

#include "engine/data/JsonMapping.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Sdk {

/// The remote configuration in force. Items go by the full name of their class.
// TODO(sdk/remoteconfig): fetching, saving and the experiment assignment; only the shipped configuration is applied
class DravelManager {
public:
    /// The first item of the class that can be read, or a default one.
    template <class T>
    static T GetItemOrDefault(std::string_view className) {
        for (const Json& json : ItemsOf(className)) {
            if (T item; TryReadItem(json, JsonMapping::Bind(item))) {
                return item;
            }
        }
        return T();
    }

    static std::vector<std::string> GetSegmentationUuidsAsList();

private:
    static std::span<const Json> ItemsOf(std::string_view className);
    static bool TryReadItem(const Json& json, const JsonBinding& item);
};

} // namespace Corvel::Sdk
