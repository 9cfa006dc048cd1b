#pragma once

#include "core/services/CachedService.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Corvel {

class ITimeController;

using InviteCooldowns = std::map<std::string, std::int64_t, std::less<>>;

/// The stateless side of the cooldowns: their stored text, and their ends.
class OfflineInviteCooldownUtils {
public:
    /// Empty for a blank, null or unreadable text; the last is logged.
    static InviteCooldowns Deserialize(std::string_view json);
    /// One compact JSON object of user ids to Unix seconds.
    static std::string Serialize(const InviteCooldowns& cooldowns);
    /// The end is inclusive: over once the clock reads it.
    static bool IsExpired(std::int64_t expiresAtUnix, std::int64_t nowUnix) { return nowUnix >= expiresAtUnix; }
    static void PruneExpired(InviteCooldowns& cooldowns, std::int64_t nowUnix);
};

/// Holds back further invitations to a friend who was offline when invited, so that one invitation stands for them
/// until they come online or the cooldown ends. The cooldowns outlive a restart.
class OfflineInviteCooldown {
public:
    static constexpr std::string_view StorageKey = "mp_offline_invite_cooldowns";

    OfflineInviteCooldown();

    void StartCooldown(const std::string& userId);
    bool IsOnCooldown(const std::string& userId) const;
    /// False when there was none.
    bool ClearCooldown(const std::string& userId);
    void ClearAllCooldowns();

private:
    /// Read each time: 0 or less switches the cooldowns off without forgetting them.
    static int DurationSeconds();
    std::int64_t NowUnix() const;
    void Save();

    mutable CachedService<ITimeController> _timeController;
    InviteCooldowns _expiresAtByUserId;
};

} // namespace Corvel
