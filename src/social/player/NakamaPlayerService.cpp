/*
 * Reads the player's own profile, settles the name and sends the worn skin when it differs, at
 * start and after each successful login. Later renames and outfit changes are written on their
 * own. Own-profile reads and writes pass through one gate, and accepted writes come back through
 * Adopt, which replaces the local copy and tells listeners.
 */
#include "social/player/NakamaPlayerService.h"

#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/profile/PlayerProfileService.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/async/Waits.h"
#include "engine/data/Strings.h"
#include "engine/math/Random.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "gameplay/match/PlayerDataModel.h"
#include "meta/world/WorldLeagueController.h"
#include "online/party/VovedAdezidConfig.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/privacy/PrivacyUtils.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/player/SkinInfo.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaService.h"
#include "ui/toasts/ToastController.h"
#include "utils/countries/CountryNameUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel {
namespace {

using Backend::PlayerProfileError;
using Backend::UpdatePlayerProfileResult;

// Stands in the local profile until ReadOwnProfileAsync puts the session's user id there.
constexpr const char* PlaceholderId = "1234";
// A locale with this code is passed over, so the country keeps its default.
constexpr std::string_view UnknownCountry = "ZZ";
constexpr int RandomNameCount = 100'000;
constexpr std::string_view RandomNamePrefix = "Player";

bool CanUseFriends() {
    return FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().CanUseFriends();
}

/// A cancellation is thrown instead.
void ReportFailure(std::string_view what, const Sdk::Error<PlayerProfileError>& error) {
    if (error.Code == PlayerProfileError::Cancelled) {
        throw OperationCancelled();
    }
    NakamaErrorReporting::Report(fmt::format("{}: {}", what, error.ToString()), error.Exception, LogCategory::Nakama);
}

std::string WornSkinId() {
    const std::string stored = VandorStorage::GetString(SkinController::CurrentSkin);
    return stored.empty() ? SkinController::CubeSkin() : stored;
}

} // namespace

std::string NakamaPlayerService::GenerateRandomPlayerName() {
    // Padded to five digits, so 42 gives Player00042. IsRandomPlayerName relies on this fixed
    // length.
    return fmt::format("{}{:05}", RandomNamePrefix, Random::Range(0, RandomNameCount));
}

bool NakamaPlayerService::IsRandomPlayerName(std::string_view name) {
    constexpr std::size_t Digits = 5;
    // The length is tested first, so the digits checked are exactly the five after the prefix:
    // Player00042 passes, Player42 does not.
    return name.size() == RandomNamePrefix.size() + Digits && name.starts_with(RandomNamePrefix) &&
           std::ranges::all_of(name.substr(RandomNamePrefix.size()), [](char c) { return c >= '0' && c <= '9'; });
}

void NakamaPlayerService::OnServiceInitialize() {
    _debugCountry = VandorStorage::GetString(DebugCountryStorageKey);
    if (const std::string country = Sdk::PrivacyUtils::GetLocale(); !country.empty() && country != UnknownCountry) {
        _countryCode = country;
    }
    // When this outcome names a country it replaces the one from the locale; an empty one changes
    // nothing.
    Sdk::QuorvinTallix::SubscribeOnInitFinishedEvent(WhileAlive(this, [this](const auto& outcome) {
        if (!outcome.CountryCode.empty()) {
            _countryCode = outcome.CountryCode;
        }
    }));
    _playerData = {.Id = PlaceholderId, .DisplayName = PlayerDataModel::Instance().LocalPlayerName()};
    // Without a session this ends quietly at the profile read, and the login event below starts it
    // again.
    SyncProfileAsync().Forget();
    _nakamaService->OnUserAuthenticated.Subscribe(this, &NakamaPlayerService::OnUserAuthenticated);
    EventBus::CharacterOutfitSelected.Subscribe(
        this, [this](const Handle<SkinModel>& skin, const auto&) { UpdateSkinId(skin->Id()); });
}

void NakamaPlayerService::SetDebugCountry(std::string_view countryCode) {
    _debugCountry = CountryNameUtils::GetCountryIsoCode(countryCode);
    VandorStorage::SetString(DebugCountryStorageKey, _debugCountry);
    SyncProfileAsync().Forget();
}

void NakamaPlayerService::ClearDebugCountry() {
    // Empties the code and tells in one step whether there was one; if not, there is nothing to
    // delete or send.
    if (!std::exchange(_debugCountry, {}).empty()) {
        VandorStorage::DeleteKey(DebugCountryStorageKey);
        SyncProfileAsync().Forget();
    }
}

Task<std::optional<Backend::PlayerData>> NakamaPlayerService::GetPlayerData(std::string playerId) {
    const auto profiles = ProfileApi();
    if (!profiles || Strings::IsBlank(playerId)) {
        co_return std::nullopt;
    }
    // Without this the read could be answered from the cache.
    profiles->EvictFromCache(playerId);
    const auto read = co_await profiles->GetPlayerProfileForUserAsync(playerId);
    if (read.IsFailure()) {
        ReportFailure("Failed to get player profile data", read.GetError());
    }
    co_return read.Value();
}

Task<PlayerNameUpdateResult> NakamaPlayerService::UpdatePlayerName(std::string playerName, CancellationToken token,
                                                                   bool showToast) {
    const auto profiles = ProfileApi();
    if (!profiles) {
        co_return PlayerNameUpdateResult::ServiceNotReady;
    }
    // Taken before the wait at the gate, so a newer rename counts even while this one is queued.
    // If a second call takes 2 while the first holds 1, the first finds 1 != 2 after its write and
    // returns Superseded without adopting the profile.
    const int requestId = ++_renameRequestId;
    const auto permit = co_await _profileRpcGate.Acquire(token);
    // The token covers only the wait for the permit and is not passed to the write. The avatar is
    // left unset, and the country goes in upper case, so "us" is sent as "US".
    const auto update = co_await profiles->UpdatePlayerProfileAsync(
        {.DisplayName = playerName, .CountryCode = Strings::ToUpper(CountryCode())});
    if (update.IsFailure()) {
        ReportFailure("Failed to update player profile name", update.GetError());
        co_return PlayerNameUpdateResult::UnknownError;
    }
    if (requestId != _renameRequestId) {
        co_return PlayerNameUpdateResult::Superseded;
    }
    switch (update.Value().Result) {
    case UpdatePlayerProfileResult::Success:
        Adopt(update.Value().PlayerProfile);
        co_return PlayerNameUpdateResult::Success;
    case UpdatePlayerProfileResult::InvalidDisplayName:
        if (showToast && !token.IsCancelled()) {
            _toastController->Show(Localization::Translate("Multiplayer/fl_offencive_name"));
        }
        co_return PlayerNameUpdateResult::InvalidName;
    default:
        co_return PlayerNameUpdateResult::UnknownError;
    }
}

void NakamaPlayerService::UpdateSkinId(const std::string& skinId) {
    // The avatar is written only when there is a session and a use for it: friends are available
    // or the player is enrolled in the world league.
    if (ProfileApi() && (CanUseFriends() || WorldLeagueController::UserEnrolled())) {
        UpdateAvatarAsync(skinId, _skinUpdate.Restart(LifetimeToken())).Forget();
    }
}

void NakamaPlayerService::OnDispose() {
    // The session service may be gone by now, so it is not taken for granted.
    if (const auto& session = _nakamaService.TryGet()) {
        session->OnUserAuthenticated.UnsubscribeAll(this);
    }
    EventBus::CharacterOutfitSelected.UnsubscribeAll(this);
}

void NakamaPlayerService::OnUserAuthenticated(bool success) {
    if (success) {
        SyncProfileAsync().Forget();
    }
}

std::shared_ptr<Backend::PlayerProfileService> NakamaPlayerService::ProfileApi() const {
    // Having no session is ordinary and stays silent; only a ready session without the profile API
    // is logged.
    if (!_nakamaService->IsReady()) {
        return nullptr;
    }
    auto profiles = Backend::CorvelNakamaPackage::TryGet<Backend::PlayerProfileService>();
    if (!profiles) {
        VandorLogger::LogError("Player profile API is not registered", LogCategory::Nakama);
    }
    return profiles;
}

Task<> NakamaPlayerService::SyncProfileAsync() {
    const CancellationToken token = LifetimeToken();
    // SyncSkin asks the skin controller for the outfit, so the sync waits until there is one.
    co_await Wait::Until([this] { return static_cast<bool>(_skinController.TryGet()); }, token);
    // The read comes before the name, because ChooseName may take the name from the profile. If it
    // fails, no name is chosen from old data.
    if (!co_await ReadOwnProfileAsync(token)) {
        co_return;
    }
    co_await SyncNameAsync(token);
    token.ThrowIfCancelled();
    if (CanUseFriends()) {
        SyncSkin();
    }
}

Task<bool> NakamaPlayerService::ReadOwnProfileAsync(CancellationToken token) {
    const auto profiles = ProfileApi();
    if (!profiles) {
        co_return false;
    }
    _playerData.Id = _nakamaService->UserId();
    // Held until this coroutine ends. UpdatePlayerName takes its own permit, so it must not be
    // awaited from in here.
    const auto permit = co_await _profileRpcGate.Acquire(token);
    const auto read = co_await profiles->GetPlayerProfileAsync(token);
    token.ThrowIfCancelled();
    if (read.IsFailure()) {
        ReportFailure("Failed to get player profile", read.GetError());
    } else if (read.Value()) {
        _playerData = *read.Value();
    }
    // A read that succeeds but finds no profile also counts, so that a new player still gets a
    // name.
    co_return read.IsSuccess();
}

Task<> NakamaPlayerService::SyncNameAsync(CancellationToken token) {
    const std::string name = ChooseName();
    const PlayerNameUpdateResult result = co_await UpdatePlayerName(name, token, /*showToast=*/false);
    token.ThrowIfCancelled();
    PlayerDataModel& player = PlayerDataModel::Instance();
    // A player without a custom name takes over the accepted one locally. A refused custom name is
    // replaced by a random one, locally only after the backend has accepted it. Other results
    // leave the local name alone.
    if (result == PlayerNameUpdateResult::Success && !player.HasCustomName()) {
        player.SetLocalPlayerName(name);
    } else if (result == PlayerNameUpdateResult::InvalidName && player.HasCustomName()) {
        const std::string fallback = GenerateRandomPlayerName();
        if (co_await UpdatePlayerName(fallback, token, /*showToast=*/false) == PlayerNameUpdateResult::Success) {
            // From now on ChooseName prefers the profile's name over the local one.
            player.SetHasCustomName(false);
            player.SetLocalPlayerName(fallback);
        }
    }
}

// A custom name comes first, then the profile's, then the local one; a default local name gives
// way to a random one.
std::string NakamaPlayerService::ChooseName() const {
    const PlayerDataModel& player = PlayerDataModel::Instance();
    const std::string localName = player.LocalPlayerName();
    if (player.HasCustomName()) {
        return localName;
    }
    if (_playerData.DisplayName && !_playerData.DisplayName->empty()) {
        return *_playerData.DisplayName;
    }
    // Whichever language was shown when it was stored.
    return PlayerDataModel::IsDefaultUserName(localName) ? GenerateRandomPlayerName() : localName;
}

std::string NakamaPlayerService::WornAvatarId() const {
    const std::string skinId = WornSkinId();
    return SkinInfo::ToJson(skinId, _skinController->GetCurrentOutfitId(skinId));
}

void NakamaPlayerService::SyncSkin() {
    const std::string skinId = WornSkinId();
    // Compares skin and outfit together, so a new outfit on the same skin is sent too.
    if (SkinInfo::TryGet(_playerData.AvatarId) != SkinInfo{skinId, _skinController->GetCurrentOutfitId(skinId)}) {
        UpdateSkinId(skinId);
    }
}

Task<> NakamaPlayerService::UpdateAvatarAsync(std::string skinId, CancellationToken token) {
    const auto profiles = ProfileApi();
    const auto permit = co_await _profileRpcGate.Acquire(token);
    const auto update = co_await profiles->UpdatePlayerProfileAsync({
        .AvatarId = SkinInfo::ToJson(skinId, _skinController->GetCurrentOutfitId(skinId)),
        .CountryCode = Strings::ToUpper(CountryCode()),
    });
    if (update.IsFailure()) {
        ReportFailure("Failed to update player profile id", update.GetError());
    } else if (!token.IsCancelled() && update.Value().Result == UpdatePlayerProfileResult::Success) {
        Adopt(update.Value().PlayerProfile);
    }
}

void NakamaPlayerService::Adopt(const std::optional<Backend::PlayerData>& profile) {
    // A reply without a profile keeps the local copy and raises no event.
    if (profile) {
        _playerData = *profile;
        PlayerDataUpdated.Raise(_playerData);
    }
}

} // namespace Corvel
