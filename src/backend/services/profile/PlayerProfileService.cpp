#include "backend/services/profile/PlayerProfileService.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/services/CorvelNakamaGrpcErrors.h"
#include "backend/services/ServiceErrors.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel::Backend {
namespace {

using ProfileError = Sdk::Error<PlayerProfileError>;

ProfileError NotReady() {
    return {PlayerProfileError::NotReady,
            "IPlayerProfileClient is not initialized. Call INakamaApiService.InitializeAsync() first."};
}

ProfileError MapException(const std::exception_ptr& thrown, const CancellationToken& token, std::string_view message) {
    if (token.IsCancelled() && GrpcCallCancellation::IsCancellation(thrown)) {
        return {PlayerProfileError::Cancelled, thrown};
    }
    const ProfileError error(PlayerProfileError::RequestFailed, thrown);
    if (CorvelNakamaGrpcErrors::IsTransientGrpcError(thrown)) {
        NakamaLogger::PlayerProfile().Warn(fmt::format("{}: {}", message, error.Message));
    } else {
        NakamaLogger::PlayerProfile().Exception(thrown, message);
    }
    return error;
}

Task<PlayerProfileResult> Answer(PlayerProfileResult result) {
    return FromResult(std::move(result));
}

} // namespace

PlayerProfileService::PlayerProfileService(Ref<GrpcPlayerProfileClient> client, const NakamaSettingsAsset& settings)
    : _client(std::move(client)) {
    if (settings.CacheTtl() == TimeSpan::Zero()) {
        return;
    }
    if (settings.PlayerProfileCacheCapacity < 1) {
        throw std::out_of_range("CacheCapacity must be > 0");
    }
    _cache.emplace(settings.PlayerProfileCacheCapacity, settings.CacheTtl());
}

Task<PlayerProfileResult> PlayerProfileService::GetPlayerProfileAsync(const CancellationToken& token) {
    ThrowIfDisposed();
    if (!IsReady()) {
        return Answer(NotReady());
    }
    if (_ownProfileFetched) {
        return Answer(_ownProfileCache);
    }
    return JoinOrStart(_ownProfileInFlight, std::bind_front(&PlayerProfileService::FetchOwnProfileAsync, this), token);
}

Task<PlayerProfileResult> PlayerProfileService::GetPlayerProfileForUserAsync(const std::string& userId,
                                                                             const CancellationToken& token) {
    ThrowIfDisposed();
    if (Strings::IsBlank(userId)) {
        return Answer(ProfileError(PlayerProfileError::InvalidArgument, "userId is null, empty, or whitespace."));
    }
    if (!IsReady()) {
        return Answer(NotReady());
    }
    if (const auto cached = _cache ? _cache->TryGet(userId) : std::nullopt) {
        return Answer(*cached);
    }
    std::erase_if(_inFlightRequests,
                  [](const auto& entry) { return !entry.second || entry.second->GetTask().IsCompleted(); });
    return JoinOrStart(_inFlightRequests[userId], std::bind_front(&PlayerProfileService::FetchUserAsync, this, userId),
                       token);
}

Task<PlayerProfileResult> PlayerProfileService::JoinOrStart(SharedRead& read, const Fetch& fetch,
                                                            const CancellationToken& token) {
    if (token.IsCancelled()) {
        return Answer(CancelledError<PlayerProfileError>());
    }
    if (!read || read->GetTask().IsCompleted() || !read->TryRegisterCaller(token)) {
        read = std::make_shared<SharedRead::element_type>(fetch, Sdk::CancellationPolicy::CancelWhenAll);
        read->TryRegisterCaller(token);
    }
    return read->GetTask();
}

Task<PlayerProfileResult> PlayerProfileService::FetchOwnProfileAsync(CancellationToken token) {
    try {
        const std::optional<PlayerData> profile = co_await _client->GetPlayerProfileAsync(token);
        // An invalidation or an update that overtook this fetch has cancelled it.
        if (!token.IsCancelled()) {
            _ownProfileCache = profile;
            _ownProfileFetched = true;
        }
        co_return _ownProfileFetched ? _ownProfileCache : profile;
    } catch (...) {
        if (_ownProfileFetched) {
            co_return _ownProfileCache;
        }
        co_return MapException(std::current_exception(), token, "Failed to fetch own player profile");
    }
}

Task<PlayerProfileResult> PlayerProfileService::FetchUserAsync(std::string userId, CancellationToken token) {
    try {
        const auto profiles = co_await _client->GetPlayerProfilesWithFallbackAsync({userId}, token);
        // The answer can arrive just as the last caller gives up: the read is abandoned all the same.
        token.ThrowIfCancelled();
        const auto found = profiles.find(userId);
        const auto profile = found == profiles.end() ? std::nullopt : std::optional(found->second);
        if (_cache) {
            _cache->Set(userId, profile);
        }
        co_return profile;
    } catch (...) {
        co_return MapException(std::current_exception(), token,
                               fmt::format("Failed to fetch player profile for user '{}'", userId));
    }
}

Task<PlayerProfileUpdateResult> PlayerProfileService::UpdatePlayerProfileAsync(PlayerProfileUpdate update,
                                                                               CancellationToken token) {
    ThrowIfDisposed();
    if (const auto blank = std::ranges::find_if(update.BadgeIds, Strings::IsBlank); blank != update.BadgeIds.end()) {
        co_return ProfileError(PlayerProfileError::InvalidArgument,
                               fmt::format("badgeIds contains a null, empty, or whitespace entry at index {}.",
                                           blank - update.BadgeIds.begin()));
    }
    if (!IsReady()) {
        co_return NotReady();
    }
    const int generation = _ownProfileGeneration;
    try {
        const auto response = co_await _client->UpdatePlayerProfileAsync(std::move(update), token);
        if (response.Result == UpdatePlayerProfileResult::Success && generation == _ownProfileGeneration) {
            _ownProfileCache = response.PlayerProfile;
            _ownProfileFetched = true;
            AbandonOwnFetch();
        }
        co_return response;
    } catch (...) {
        co_return MapException(std::current_exception(), token, "Failed to update player profile");
    }
}

void PlayerProfileService::EvictFromCache(const std::string& userId) {
    ThrowIfDisposed();
    if (Strings::IsBlank(userId)) {
        throw std::invalid_argument("User ID cannot be null, empty, or whitespace");
    }
    if (_cache) {
        _cache->Evict(userId);
    }
}

void PlayerProfileService::ClearCache() {
    ThrowIfDisposed();
    if (_cache) {
        _cache->Clear();
    }
    _ownProfileCache.reset();
    _ownProfileFetched = false;
    ++_ownProfileGeneration;
    AbandonOwnFetch();
}

void PlayerProfileService::Dispose() {
    if (_disposed) {
        return;
    }
    ClearCache();
    _disposed = true;
    for (const auto& [userId, read] : std::exchange(_inFlightRequests, {})) {
        if (read) {
            read->Dispose();
        }
    }
}

void PlayerProfileService::AbandonOwnFetch() {
    if (const SharedRead read = std::exchange(_ownProfileInFlight, nullptr)) {
        read->Dispose();
    }
}

void PlayerProfileService::ThrowIfDisposed() const {
    if (_disposed) {
        throw std::logic_error("PlayerProfileService has been disposed of.");
    }
}

} // namespace Corvel::Backend
