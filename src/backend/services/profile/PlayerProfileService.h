#pragma once

#include "backend/client/adapters/GrpcPlayerProfileClient.h"
#include "sdk/core/async/CancellationConsentRequest.h"
#include "sdk/core/async/LruCache.h"
#include "sdk/core/services/IDisposable.h"
#include "sdk/core/services/Result.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Corvel::Backend {

struct NakamaSettingsAsset;

enum class PlayerProfileError { Success, NotReady, Cancelled, RequestFailed, InvalidArgument };

/// A success without a profile means that the backend has none.
using PlayerProfileResult = Sdk::Result<std::optional<PlayerData>, PlayerProfileError>;
/// A refusal is a success here: the response says why.
using PlayerProfileUpdateResult = Sdk::Result<UpdatePlayerProfileResponse, PlayerProfileError>;

/// Reads and changes public profiles. The own one is kept until it is invalidated and the others for a while. Reads
/// that overlap share one call, which is cancelled only when all of them are. Only misuse throws.
class PlayerProfileService final : public Object, public Sdk::IDisposable {
public:
    PlayerProfileService(Ref<GrpcPlayerProfileClient> client, const NakamaSettingsAsset& settings);

    bool IsReady() const { return _client->IsReady(); }

    Task<PlayerProfileResult> GetPlayerProfileAsync(const CancellationToken& token = {});
    Task<PlayerProfileResult> GetPlayerProfileForUserAsync(const std::string& userId,
                                                           const CancellationToken& token = {});
    Task<PlayerProfileUpdateResult> UpdatePlayerProfileAsync(PlayerProfileUpdate update, CancellationToken token = {});

    void EvictFromCache(const std::string& userId);
    /// A reply about the own profile that is still on its way will not be kept either.
    void ClearCache();
    void Dispose() override;

private:
    using SharedRead = std::shared_ptr<Sdk::CancellationConsentRequest<PlayerProfileResult>>;
    using Fetch = std::function<Task<PlayerProfileResult>(CancellationToken)>;

    static Task<PlayerProfileResult> JoinOrStart(SharedRead& read, const Fetch& fetch, const CancellationToken& token);

    Task<PlayerProfileResult> FetchOwnProfileAsync(CancellationToken token);
    Task<PlayerProfileResult> FetchUserAsync(std::string userId, CancellationToken token);
    void AbandonOwnFetch();
    void ThrowIfDisposed() const;

    Ref<GrpcPlayerProfileClient> _client;
    /// Absent when its time to live is zero.
    std::optional<Sdk::LruCache<std::string, std::optional<PlayerData>>> _cache;
    std::optional<PlayerData> _ownProfileCache;
    bool _ownProfileFetched = false;
    int _ownProfileGeneration = 0;
    SharedRead _ownProfileInFlight;
    std::map<std::string, SharedRead> _inFlightRequests;
    bool _disposed = false;
};

} // namespace Corvel::Backend
