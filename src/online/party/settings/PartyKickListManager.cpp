/*
 * Reads and rewrites the kick list and its reasons, two JSON texts held in the room's properties.
 * Changes follow a read, modify and publish path: both texts are decoded, edited and sent back
 * together. Nothing is cached here, so every query parses the room's current text again.
 */
#include "online/party/settings/PartyKickListManager.h"

#include "engine/data/Json.h"
#include "online/rooms/RoomClient.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr const char* KickKey = "kick";
constexpr const char* KickReasonsKey = "kick_reasons";

// The result points into the room's own properties, so it must be used before the room changes.
// Null covers no client, no current room and no such text.
const std::string* RoomText(const RoomClient* client, const char* key) {
    if (!client || !client->CurrentRoom()) {
        return nullptr;
    }
    return RoomValues::Find<std::string>(client->CurrentRoom()->Properties, key);
}

} // namespace

std::vector<std::string> PartyKickListManager::ListFromJson(const std::string& json) {
    std::vector<std::string> ids;
    const auto parsed = Json::TryParse(json);
    if (!parsed || !parsed->IsArray()) {
        return ids;
    }
    for (const Json& item : parsed->Items()) {
        // Entries that are not texts are skipped and the rest kept, so ["a", 5] reads as just "a".
        if (item.IsString()) {
            ids.push_back(item.AsString());
        }
    }
    return ids;
}

std::string PartyKickListManager::ListToJson(const std::vector<std::string>& ids) {
    Json list = Json::MakeArray();
    for (const auto& id : ids) {
        list.Add(Json(id));
    }
    return list.Dump();
}

std::vector<std::string> PartyKickListManager::GetKickList(const RoomClient* client) {
    const std::string* text = RoomText(client, KickKey);
    return text ? ListFromJson(*text) : std::vector<std::string>();
}

std::map<std::string, PartyKickReason> PartyKickListManager::GetReasons(const RoomClient* client) {
    std::map<std::string, PartyKickReason> reasons;
    const std::string* text = RoomText(client, KickReasonsKey);
    if (!text) {
        return reasons;
    }
    const auto parsed = Json::TryParse(*text);
    if (!parsed || !parsed->IsObject()) {
        return reasons;
    }
    for (const JsonMember& member : parsed->Members()) {
        // A reason that is no integer is left out, and GetReason then answers Unknown for that
        // player.
        if (member.Value.IsInteger()) {
            reasons[member.Key] = static_cast<PartyKickReason>(member.Value.AsInt());
        }
    }
    return reasons;
}

bool PartyKickListManager::IsKicked(const RoomClient* client, const std::string& userId) {
    const auto list = GetKickList(client);
    return std::ranges::find(list, userId) != list.end();
}

PartyKickReason PartyKickListManager::GetReason(const RoomClient* client, const std::string& userId) {
    const auto reasons = GetReasons(client);
    const auto found = reasons.find(userId);
    // Unknown also stands for a player who was never kicked, so IsKicked is the test for that.
    return found == reasons.end() ? PartyKickReason::Unknown : found->second;
}

void PartyKickListManager::Add(RoomClient* client, const std::string& userId, PartyKickReason reason) {
    Add(client, std::vector<std::string>{userId}, reason);
}

// Several players go out in one publish. An id already listed is not added twice, but its reason
// is replaced by the new one.
void PartyKickListManager::Add(RoomClient* client, const std::vector<std::string>& userIds, PartyKickReason reason) {
    auto list = GetKickList(client);
    auto reasons = GetReasons(client);
    for (const auto& id : userIds) {
        if (std::ranges::find(list, id) == list.end()) {
            list.push_back(id);
        }
        reasons[id] = reason;
    }
    Publish(client, list, reasons);
}

void PartyKickListManager::Remove(RoomClient* client, const std::string& userId) {
    auto list = GetKickList(client);
    auto reasons = GetReasons(client);
    const auto removedFromList = std::erase(list, userId) > 0;
    const auto removedReason = reasons.erase(userId) > 0;
    // Either property may hold the id without the other, so both are cleaned, and nothing is sent
    // when neither did.
    if (removedFromList || removedReason) {
        Publish(client, list, reasons);
    }
}

bool PartyKickListManager::ProcessKickSignal(const std::string& kickJson, const std::string& localUserId) {
    const auto parsed = Json::TryParse(kickJson);
    // Null is an empty list; anything but an array of texts does not parse.
    if (!parsed || !parsed->IsArray()) {
        return false;
    }
    bool listed = false;
    for (const Json& item : parsed->Items()) {
        // Stricter than ListFromJson: one entry of another type voids the whole signal, even after
        // a match. For the player "a", ["a", 5] gives false.
        if (!item.IsString()) {
            return false;
        }
        listed = listed || item.AsString() == localUserId;
    }
    return listed;
}

void PartyKickListManager::Publish(RoomClient* client, const std::vector<std::string>& list,
                                   const std::map<std::string, PartyKickReason>& reasons) {
    if (!client || !client->InRoom()) {
        return;
    }
    Json reasonsJson = Json::MakeObject();
    for (const auto& [id, reason] : reasons) {
        reasonsJson.Set(id, Json(static_cast<std::int64_t>(reason)));
    }
    // Both keys travel in one request, so members receive the list and its reasons together. The
    // local room copy changes only when the service's message about it is applied.
    client->SetRoomProperties({{KickKey, ListToJson(list)}, {KickReasonsKey, reasonsJson.Dump()}});
}

} // namespace Corvel
