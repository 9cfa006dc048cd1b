/*
 * Keeps a map from user id to the Unix second at which that user's cooldown ends, read from
 * storage on construction. Starting or clearing a cooldown changes the map in memory and then goes
 * through Save, which drops ended entries and writes the whole map back as JSON. Queries compare
 * the stored end with the current time and write nothing, so an ended entry can stay in the map
 * until the next save.
 */
#include "online/lobby/invites/OfflineInviteCooldown.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "core/time/TrustedTime.h"
#include "engine/data/Json.h"
#include "features/FeatureManager.h"
#include "online/party/VovedAdezidConfig.h"

#include <exception>
#include <vector>

namespace Corvel {

InviteCooldowns OfflineInviteCooldownUtils::Deserialize(std::string_view json) {
    InviteCooldowns cooldowns;
    if (json.empty()) {
        return cooldowns;
    }
    try {
        const Json parsed = Json::Parse(json);
        if (parsed.IsNull()) {
            return cooldowns;
        }
        if (!parsed.IsObject()) {
            parsed.ThrowMismatch("an object");
        }
        for (const JsonMember& member : parsed.Members()) {
            cooldowns[member.Key] = member.Value.AsInt64();
        }
    } catch (const std::exception& error) {
        VandorLogger::LogWarning(std::string("[RoomInvites] Discarding malformed offline invite cooldowns: ") +
                                     error.what(),
                                 LogCategory::Nakama);
        // Entries read before the failing one are dropped too, so a damaged text yields no
        // cooldowns rather than some of them.
        cooldowns.clear();
    }
    return cooldowns;
}

std::string OfflineInviteCooldownUtils::Serialize(const InviteCooldowns& cooldowns) {
    std::string text = "{";
    for (const auto& [userId, expiresAt] : cooldowns) {
        if (text.size() > 1) {
            text += ',';
        }
        Json::AppendQuoted(text, userId);
        text += ':';
        text += std::to_string(expiresAt);
    }
    text += '}';
    return text;
}

void OfflineInviteCooldownUtils::PruneExpired(InviteCooldowns& cooldowns, std::int64_t nowUnix) {
    std::erase_if(cooldowns, [nowUnix](const auto& entry) { return IsExpired(entry.second, nowUnix); });
}

OfflineInviteCooldown::OfflineInviteCooldown()
    : _expiresAtByUserId(OfflineInviteCooldownUtils::Deserialize(VandorStorage::GetString(StorageKey))) {}

int OfflineInviteCooldown::DurationSeconds() {
    // Without the feature manager, the default value of the config struct applies.
    if (!FeatureManager::Exists()) {
        return VovedAdezidConfig{}.OfflineInviteCooldownSeconds;
    }
    return FeatureManager::Configuration().VovedAdezid.Config().OfflineInviteCooldownSeconds;
}

std::int64_t OfflineInviteCooldown::NowUnix() const {
    if (const auto& clock = _timeController.TryGet()) {
        return clock->UtcNow().ToUnixSeconds();
    }
    return TrustedTime::Timestamp();
}

void OfflineInviteCooldown::StartCooldown(const std::string& userId) {
    const int duration = DurationSeconds();
    if (duration <= 0) {
        return;
    }
    // A second start replaces the earlier end. With a duration of 300 at second 1000 the stored
    // end is 1300: the user is still held back at 1299 and free at 1300.
    _expiresAtByUserId[userId] = NowUnix() + duration;
    Save();
}

bool OfflineInviteCooldown::IsOnCooldown(const std::string& userId) const {
    if (DurationSeconds() < 1) {
        return false;
    }
    const auto entry = _expiresAtByUserId.find(userId);
    return entry != _expiresAtByUserId.end() && NowUnix() < entry->second;
}

bool OfflineInviteCooldown::ClearCooldown(const std::string& userId) {
    // An ended entry that no save has pruned yet still counts here, so true does not prove that
    // the cooldown was still running.
    if (_expiresAtByUserId.erase(userId) == 0) {
        return false;
    }
    Save();
    return true;
}

void OfflineInviteCooldown::ClearAllCooldowns() {
    _expiresAtByUserId.clear();
    Save();
}

void OfflineInviteCooldown::Save() {
    OfflineInviteCooldownUtils::PruneExpired(_expiresAtByUserId, NowUnix());
    VandorStorage::SetString(StorageKey, OfflineInviteCooldownUtils::Serialize(_expiresAtByUserId));
}

} // namespace Corvel
