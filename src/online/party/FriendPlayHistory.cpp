/*
 * Keeps the counts as a single JSON object under StorageKey, with user ids as its keys. Save
 * writes the whole map, so it replaces whatever was stored before.
 */
#include "online/party/FriendPlayHistory.h"

#include "core/storage/VandorStorage.h"
#include "engine/data/Json.h"

namespace Corvel {

std::map<std::string, int> FriendPlayHistory::Load() {
    return Deserialize(VandorStorage::GetString(StorageKey));
}

void FriendPlayHistory::Save(const std::map<std::string, int>& counts) {
    Json object = Json::MakeObject();
    for (const auto& [userId, games] : counts) {
        object.Set(userId, Json(static_cast<std::int64_t>(games)));
    }
    VandorStorage::SetString(StorageKey, object.Dump());
}

std::map<std::string, int> FriendPlayHistory::Deserialize(std::string_view json) {
    std::map<std::string, int> counts;
    const auto parsed = Json::TryParse(json);
    if (!parsed) {
        return counts;
    }
    try {
        for (const JsonMember& member : parsed->Members()) {
            counts[member.Key] = member.Value.AsInt();
        }
    } catch (const JsonError&) {
        // The error may come after some members were read; clearing makes the result all or
        // nothing.
        counts.clear();
    }
    return counts;
}

} // namespace Corvel
