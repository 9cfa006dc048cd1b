#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Corvel {

/// A push message as the game acts on it: what it is about, and the whole of its data, "action" included.
struct PushMessage {
    using DataMap = std::map<std::string, std::string, std::less<>>;

    PushMessage() = default;
    PushMessage(std::string action, DataMap data)
        : Action(std::move(action)), Data(std::make_shared<const DataMap>(std::move(data))) {}

    std::string Action;
    /// Null for a message without data.
    std::shared_ptr<const DataMap> Data;

    bool TryGetValue(std::string_view key, std::string& value) const {
        if (!Data) {
            value.clear();
            return false;
        }
        const auto found = Data->find(key);
        if (found == Data->end()) {
            value.clear();
            return false;
        }
        value = found->second;
        return true;
    }
};

} // namespace Corvel
