#pragma once

#include "online/party/PartyKickReason.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {

class RoomClient;

/// The party room's list of kicked players and why each was kicked, kept in the room properties "kick" and
/// "kick_reasons". Readers never fail: what is missing or unreadable reads as empty.
class PartyKickListManager {
public:
    static std::vector<std::string> GetKickList(const RoomClient* client);
    static bool IsKicked(const RoomClient* client, const std::string& userId);
    static PartyKickReason GetReason(const RoomClient* client, const std::string& userId);
    static std::map<std::string, PartyKickReason> GetReasons(const RoomClient* client);

    static void Add(RoomClient* client, const std::string& userId, PartyKickReason reason);
    static void Add(RoomClient* client, const std::vector<std::string>& userIds, PartyKickReason reason);
    static void Remove(RoomClient* client, const std::string& userId);

    /// Whether the text of "kick" lists the local player; false when it is no array of texts.
    static bool ProcessKickSignal(const std::string& kickJson, const std::string& localUserId);

    static std::string ListToJson(const std::vector<std::string>& ids);
    /// Empty for missing, null or unreadable text.
    static std::vector<std::string> ListFromJson(const std::string& json);

private:
    static void Publish(RoomClient* client, const std::vector<std::string>& list,
                        const std::map<std::string, PartyKickReason>& reasons);
};

} // namespace Corvel
