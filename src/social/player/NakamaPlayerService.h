#pragma once

#include "backend/client/records/PlayerData.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/async/AsyncSemaphore.h"
#include "engine/object/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel {

class NakamaService;
class SkinController;
class ToastController;

namespace Backend {
class PlayerProfileService;
}

enum class PlayerNameUpdateResult { Success, ServiceNotReady, Superseded, InvalidName, UnknownError };

/// Keeps the player's public profile in step with the game: name, country and avatar. It also reads those of others.
class NakamaPlayerService final : public AsyncService {
public:
    static constexpr std::string_view DebugCountryStorageKey = "NakamaPlayer.DebugCountry";

    /// After each name or avatar that the backend accepted.
    Event<Backend::PlayerData> PlayerDataUpdated;

    static std::string GenerateRandomPlayerName();
    /// Whether `name` has the form of those made up for a player who had none.
    static bool IsRandomPlayerName(std::string_view name);

    void OnServiceInitialize() override;

    /// It goes to the backend with each name and avatar.
    const std::string& CountryCode() const { return _debugCountry.empty() ? _countryCode : _debugCountry; }
    /// Takes one of the game's own country codes.
    void SetDebugCountry(std::string_view countryCode);
    void ClearDebugCountry();

    const Backend::PlayerData& GetPlayerData() const { return _playerData; }
    /// The skin and outfit that the player wears now, as a profile's avatar id: the profile's own may still be on its
    /// way to the backend, or never have left the machine.
    std::string WornAvatarId() const;
    void SetPlayerData(Backend::PlayerData playerData) { _playerData = std::move(playerData); }
    /// Fresh from the backend. Nothing when it has no such player, or cannot be asked.
    Task<std::optional<Backend::PlayerData>> GetPlayerData(std::string playerId);

    /// Of several that overlap, only the last counts. A write that has begun is not cancelled.
    Task<PlayerNameUpdateResult> UpdatePlayerName(std::string playerName, CancellationToken token, bool showToast);
    void UpdateSkinId(const std::string& skinId);

private:
    void OnDispose() override;
    void OnUserAuthenticated(bool success);

    /// Null without a session.
    std::shared_ptr<Backend::PlayerProfileService> ProfileApi() const;
    Task<> SyncProfileAsync();
    Task<bool> ReadOwnProfileAsync(CancellationToken token);
    Task<> SyncNameAsync(CancellationToken token);
    std::string ChooseName() const;
    void SyncSkin();
    Task<> UpdateAvatarAsync(std::string skinId, CancellationToken token);
    void Adopt(const std::optional<Backend::PlayerData>& profile);

    CachedService<NakamaService> _nakamaService;
    CachedService<SkinController> _skinController;
    CachedService<ToastController> _toastController;
    int _renameRequestId = 0;
    CancellationSource _skinUpdate;
    AsyncSemaphore _profileRpcGate;
    std::string _countryCode = "us";
    std::string _debugCountry;
    Backend::PlayerData _playerData;
};

} // namespace Corvel
