/*
 * Enters a named realtime room, keeps its client serviced, and gives it up either for good or with
 * the seat held. A join signs in, then makes attempts whose failures are classified and mapped by
 * the join policy to a wait, a new sign-in, the other flow or a stop. The client that gets in
 * becomes `_client`, and a per-frame loop starts for it. The coroutines share `_client` and
 * `_state`, which can change while one is suspended, so they compare against earlier snapshots
 * before they write. The stored reconnection record and `_previousClient` carry a seat over from a
 * drop to the next rejoin.
 */
#include "online/party/MultiplayerRoomService.h"

#include "backend/client/transport/KnownServers.h"
#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "online/party/PartyRoomCoordinator.h"
#include "online/party/errors/RoomError.h"
#include "online/party/errors/RoomErrorClassifier.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/player/NakamaPlayerService.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace Corvel {

// A flag that waiters poll. It is held by shared pointer, so a waiter or a running task keeps its
// own copy after the service has dropped or replaced its member.
struct MultiplayerRoomService::Completion {
    bool Done = false;
};

namespace {

// Attempts 1 to 3 may be followed by another; the fourth failure stops whatever its kind. The loop
// tests this number, while `MaxAttempts` appears just in the log text, so the two must stay one
// apart.
constexpr int MaxRetriedAttempts = 3;
constexpr int MaxAttempts = 4;
constexpr float RetryWaitSeconds = 1.f;
// With steps of 0.1 s this makes about twenty checks before the link counts as dead.
constexpr float LinkProbeSeconds = 2.f;
constexpr float LinkProbeStepSeconds = 0.1f;

/// The room service's own settings, shared by every connection; the ping summary is kept in them.
RoomAppSettings& GlobalSettings() {
    static RoomAppSettings settings;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        const char* host = std::getenv("CORVEL_ROOMS_HOST");
        settings.NameServer = host ? host : "";
        settings.AppVersion = Application::Version;
        // Clearing `loaded` along with the settings makes the next use after a shutdown read the
        // environment again.
        Engine::AtShutdown([] {
            settings = {};
            loaded = false;
        });
    }
    return settings;
}

void LogWarning(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::Multiplayer);
}

void LogInfo(const std::string& message) {
    VandorLogger::Log(message, LogCategory::Multiplayer);
}

} // namespace

// Turns a classified failure into the next step of the join loop. For example, a recoverable
// `RoomMissing` met by a rejoin gives `SwapFlow`, while the same error met by a cold join gives
// `Stop`, because no other flow could help.
RoomJoinAction RoomJoinPolicy::GetAction(RoomJoinFlow flow, const RoomError& error) {
    switch (error.RetrySeverity) {
    case RoomErrorRetrySeverity::Transient:
        return RoomJoinAction::Wait;
    case RoomErrorRetrySeverity::Recoverable:
        // Tested before the swap: `CanSwapFlow` knows nothing of `Auth` and would answer false,
        // which would stop the join instead of signing in again.
        if (error.Class == RoomErrorClass::Auth) {
            return RoomJoinAction::Reauth;
        }
        return CanSwapFlow(flow, static_cast<std::int32_t>(error.Class)) ? RoomJoinAction::SwapFlow
                                                                         : RoomJoinAction::Stop;
    case RoomErrorRetrySeverity::Permanent:
        return RoomJoinAction::Stop;
    }
    // Reached just for a number outside the enum. Stopping ends the join with its original failure
    // rather than retrying on an unknown rule.
    VandorLogger::LogError(
        fmt::format("Unknown retry severity {} for {}", static_cast<int>(error.RetrySeverity), error.ToString()),
        LogCategory::General);
    return RoomJoinAction::Stop;
}

// A swap makes sense in one direction per error: an inactive seat sends a cold join to take that
// seat back, and a missing seat or room sends a rejoin to join by name. Two errors in turn could
// swap back and forth, and the attempt limit is what ends that.
bool RoomJoinPolicy::CanSwapFlow(RoomJoinFlow flow, std::int32_t errorClass) {
    switch (static_cast<RoomErrorClass>(errorClass)) {
    case RoomErrorClass::SeatInactive:
        return flow == RoomJoinFlow::ColdJoin;
    case RoomErrorClass::SeatMissing:
    case RoomErrorClass::RoomMissing:
        return flow == RoomJoinFlow::Rejoin;
    default:
        return false;
    }
}

RoomJoinFlow RoomJoinPolicy::SwapFlow(RoomJoinFlow flow) {
    return flow == RoomJoinFlow::Rejoin ? RoomJoinFlow::ColdJoin : RoomJoinFlow::Rejoin;
}

// The expiry is strict: a seat that expires at 1120 counts at 1119 and no longer at 1120. An empty
// stored room name is refused, so that it cannot match an empty `roomName`.
bool RoomJoinPolicy::HasSeat(const std::optional<RoomReconnectionRecord>& record, const std::string& roomName,
                             const std::string& userId, std::int64_t now) {
    return record && record->ExpiresAt > now && !record->RoomName.empty() && record->RoomName == roomName &&
           record->UserId == userId;
}

void MultiplayerRoomService::OnServiceInitialize() {
    if (const auto& players = _playerService.TryGet()) {
        players->PlayerDataUpdated.Subscribe(this, &MultiplayerRoomService::HandlePlayerDataUpdated);
    }
    // A storage failure must not keep the service from starting, so the region falls back to the
    // default and the first real update can replace it.
    try {
        GlobalSettings().BestRegionSummary = VandorStorage::GetString(RegionsSummaryKey, "");
        _region = VandorStorage::GetString(BestRegionKey, DefaultRegion);
    } catch (const std::exception& failure) {
        VandorLogger::LogError(
            fmt::format("[MultiplayerRoomService] Failed to load Room region settings from storage. Exception: {}",
                        failure.what()),
            LogCategory::Multiplayer);
        _region = DefaultRegion;
    }
    // A seat never outlives the application.
    RoomClient::ResetReconnectionRecord();
}

// Players whose seat is merely being held are still listed in the room, so they are filtered out
// here rather than counted by the size of the list.
int MultiplayerRoomService::ActivePlayersInRoom() const {
    const RoomState* room = _client ? _client->CurrentRoom() : nullptr;
    if (!room) {
        return 0;
    }
    return static_cast<int>(
        std::ranges::count_if(room->Players, [](const auto& entry) { return !entry.second.IsInactive; }));
}

// Cannot suspend, so it cancels the service loop without waiting for its end. The callbacks come
// off before the client disconnects; otherwise this deliberate disconnect would come back through
// `OnDisconnected` and be announced to listeners.
void MultiplayerRoomService::Dispose() {
    if (const auto& players = _playerService.TryGet()) {
        players->PlayerDataUpdated.Unsubscribe(this, &MultiplayerRoomService::HandlePlayerDataUpdated);
    }
    if (_serviceCts) {
        _serviceCts->Cancel();
    }
    if (_client) {
        UnregisterCallbacks(*_client);
        // A game that closes takes no seat back: its start forgets the seat. The others see it go at once, not when
        // the room gives up on the seat.
        if (_client->InRoom()) {
            _client->LeaveRoom(false);
        }
        _client->Disconnect();
    }
    _client = {};
    _previousClient = {};
    _state = ConnectionState::Disconnected;
}

// Counts from 2025 so that the value fits the 32-bit integer that storage keeps: 1735776000
// becomes 86400. The range lasts about 68 years from that start.
std::int32_t MultiplayerRoomService::GetIntTimestamp() {
    return static_cast<std::int32_t>(TrustedTime::Timestamp() - Year_2025_Minus_Unix_Epoch);
}

// Works on a copy, so the address and the fingerprint chosen here do not leak into the shared
// settings. The address comes from `CORVEL_ROOMS_HOST` if set, else from the known servers, and in
// development `CORVEL_ROOMS_DEV_HOST` replaces either.
RoomAppSettings MultiplayerRoomService::GetRoomSettings() {
    // The rooms are the backend's own: they show its certificate, and it names where they are.
    RoomAppSettings settings = GlobalSettings();
    const std::string backend = Backend::KnownServers::Current();
    if (settings.NameServer.empty()) {
        settings.NameServer = Backend::KnownServers::RoomsAddress(backend);
    }
    settings.Fingerprint = Backend::KnownServers::Pin(backend).value_or("");
    // Development and production reach the same service on a desktop; only its address may differ.
    if (const auto nakama = ServiceController::TryGet<NakamaService>();
        nakama && nakama->EnvironmentType() == Backend::NakamaEnvironment::Development) {
        // The second test skips a variable that is set but empty, which would otherwise wipe out
        // the address found above.
        if (const char* host = std::getenv("CORVEL_ROOMS_DEV_HOST"); host && *host) {
            settings.NameServer = host;
        }
    }
    return settings;
}

// Answers from storage while the last ping is younger than a day: with a ping stored at 1000, the
// call at 87399 reuses it and the one at 87400 pings again. It does not touch `_region`;
// `RunRegionUpdateAsync` decides whether the answer is still wanted.
Task<std::string> MultiplayerRoomService::TryUpdateRegion() {
    const std::int32_t now = GetIntTimestamp();
    const bool hasStored = VandorStorage::HasKey(BestRegionKey);
    if (hasStored && now - VandorStorage::GetInt(RegionsSummaryLastUpdateKey, 0) < RegionUpdateInterval) {
        co_return VandorStorage::GetString(BestRegionKey, DefaultRegion);
    }
    const RoomAppSettings settings = GetRoomSettings();
    // With no room service, which is a game with no server, the party plays alone with bots and no region is asked.
    if (settings.NameServer.empty()) {
        // No time is stored on this path, so a room service that becomes known later is pinged at
        // the next call.
        co_return VandorStorage::GetString(BestRegionKey, DefaultRegion);
    }
    try {
        const RoomRegionPing ping = co_await RoomClient::PingRegionsAsync(settings, {});
        // Written after the ping has succeeded. A failed ping leaves the old time in place, so the
        // next call tries again instead of waiting out the day.
        VandorStorage::SetString(RegionsSummaryKey, ping.Summary);
        VandorStorage::SetInt(RegionsSummaryLastUpdateKey, now);
        VandorStorage::SetString(BestRegionKey, ping.BestRegion);
        GlobalSettings().BestRegionSummary = ping.Summary;
        co_return ping.BestRegion;
    } catch (const OperationCancelled&) {
        // Cancellation goes on to the caller instead of being answered with the kept region.
        throw;
    } catch (const std::exception& failure) {
        const std::string kept = VandorStorage::GetString(BestRegionKey, DefaultRegion);
        LogWarning(fmt::format("[MultiplayerRoomService] Failed to update Room region, keeping '{}'. Exception: {}",
                               kept, failure.what()));
        co_return kept;
    }
}

// Callers that come while an update runs share it rather than start a second ping. If the update
// is already over when the wait begins, `_regionUpdate` is empty and the wait ends at once.
Task<> MultiplayerRoomService::StartRegionUpdate() {
    if (!_regionUpdate) {
        _regionUpdate = std::make_shared<Completion>();
        RunRegionUpdateAsync(_regionUpdate).Forget();
    }
    return WaitForRegionUpdate();
}

Task<> MultiplayerRoomService::WaitForRegionUpdate() {
    // Waits on its own copy, because the end of the update and `SetCustomRegion` both empty the
    // member while this coroutine is suspended.
    const auto completion = _regionUpdate;
    if (!completion) {
        co_return;
    }
    co_await Wait::Until([completion] { return completion->Done; });
}

Task<> MultiplayerRoomService::RunRegionUpdateAsync(std::shared_ptr<Completion> completion) {
    try {
        std::string region = co_await TryUpdateRegion();
        // The update may have been dropped during the ping. Comparing the pointers keeps its late
        // answer from overwriting a region set by hand, or from a newer update.
        if (_regionUpdate == completion) {
            _region = std::move(region);
        }
    } catch (const OperationCancelled&) {
    } catch (const std::exception& failure) {
        LogWarning(fmt::format("[MultiplayerRoomService] Region update failed. Exception: {}", failure.what()));
    }
    // Set after a failure or a cancellation too; otherwise whoever waits for the region would poll
    // without end.
    completion->Done = true;
    if (_regionUpdate == completion) {
        _regionUpdate.reset();
    }
}

// Replaces the region in memory and detaches a running update. That update may still write its
// ping to storage, but its completion no longer matches `_regionUpdate`, so `_region` keeps the
// value given here.
void MultiplayerRoomService::SetCustomRegion(std::string region) {
    _region = std::move(region);
    if (_regionUpdate) {
        // Whoever waits for the update goes on at once; its answer is dropped.
        _regionUpdate->Done = true;
        _regionUpdate.reset();
    }
}

// Sends the given user id with the current backend token. Without the backend service the token is
// empty, and a mismatch of ids is logged but does not stop the request: the decision is left to
// the room service.
RoomAuthValues MultiplayerRoomService::GetAuthValues(const std::string& userId) const {
    RoomAuthValues values{.UserId = userId, .Parameters = {{AuthParamUserIdKey, userId}}};
    const auto& nakama = _nakama.TryGet();
    values.Parameters[AuthParamTokenKey] = nakama ? nakama->AuthToken() : std::string();
    const std::string backendUser = nakama ? nakama->UserId() : std::string();
    if (backendUser != userId) {
        LogWarning("[MultiplayerRoomService] Warning: Nakama user ID '" + backendUser +
                   "' does not match the user ID '" + userId + "' used for Room authentication.");
    }
    return values;
}

// The part of a request that both flows share. `GetAuthValues` runs for each attempt, so a retry
// after a new sign-in carries the new token.
RoomRequest MultiplayerRoomService::BuildArguments(const std::string& roomName, const std::string& region,
                                                   const std::string& userId,
                                                   std::optional<std::vector<std::string>> expectedUsers,
                                                   CancellationToken token) const {
    RoomRequest request;
    request.Settings = GetRoomSettings();
    request.Settings.FixedRegion = region;
    request.PlayerTtlSeconds = PlayerTtlSeconds;
    // The empty room lasts as long as a held seat. With a shorter time, the last player to drop
    // could lose the room while the seat in it should still count.
    request.EmptyRoomTtlSeconds = PlayerTtlSeconds;
    request.RoomName = roomName;
    request.MaxPlayers = MaxPlayers;
    request.Token = token;
    request.Auth = GetAuthValues(userId);
    request.PluginName = PluginName;
    request.ExpectedUsers = std::move(expectedUsers);
    return request;
}

bool MultiplayerRoomService::TryGetSeat(const std::string& roomName, const std::string& userId) const {
    return RoomJoinPolicy::HasSeat(RoomClient::LoadReconnectionRecord(), roomName, userId, TrustedTime::Timestamp());
}

// Waits for its turn through `_state`, reuses the live client if it is already in the named room,
// and otherwise leaves the current room before it joins. The strings and the list are taken by
// value because the coroutine outlasts the call's arguments.
Task<Ref<RoomClient>> MultiplayerRoomService::EnterRoomAsync(CancellationToken token, std::string roomName,
                                                             std::optional<std::vector<std::string>> expectedUsers,
                                                             bool canCreate) {
    // One join at a time: another that waited beside this one may have started while a room was being left, and this
    // one then waits for it too, and leaves its room in turn.
    for (;;) {
        co_await Wait::While(
            [this] { return _state == ConnectionState::Connecting || _state == ConnectionState::Disconnecting; },
            token);
        // `_state` can say `InRoom` while the client is no longer in one, so the client is asked
        // as well before its room is reused or left.
        if (_state != ConnectionState::InRoom || !_client || !_client->InRoom()) {
            break;
        }
        if (_client->CurrentRoom()->Name == roomName) {
            co_return _client;
        }
        co_await Disconnect();
        // `Disconnect` takes no token, so a cancellation that came during it is noticed here,
        // before a new join begins.
        token.ThrowIfCancelled();
    }
    // Nothing suspends between the end of the loop and this line, so another coroutine waiting on
    // the same thread finds `Connecting` and keeps waiting.
    _state = ConnectionState::Connecting;
    // The client as it was when the join began. `AdoptJoined` and `FailJoin` compare it with
    // `_client` to learn whether another join got in meanwhile.
    const Ref<RoomClient> before = _client;
    try {
        const std::string userId = co_await SignInForRoomsAsync(token);
        co_return co_await JoinWithRetriesAsync(std::move(roomName), userId, std::move(expectedUsers), canCreate,
                                                before, token);
    } catch (...) {
        // Runs for cancellation as well, since `_state` would otherwise stay at `Connecting` and
        // hold up later joins.
        FailJoin(before);
        throw;
    }
}

// Checks the network, then the server, then the session, so that the error code names the first
// thing that is missing. These errors arise before the retry loop and are therefore not retried.
Task<std::string> MultiplayerRoomService::SignInForRoomsAsync(CancellationToken token) {
    if (!Reachability::HasNetwork()) {
        throw RoomOperationException(static_cast<std::int16_t>(PartyErrorCodes::NoInternet), "No internet");
    }
    if (!Reachability::IsOnline()) {
        throw RoomOperationException(static_cast<std::int16_t>(PartyErrorCodes::ServerAway),
                                     "The server does not answer");
    }
    const auto& nakama = _nakama.TryGet();
    if (!nakama || !co_await nakama->EnsureSessionAsync(token, false)) {
        throw RoomOperationException(static_cast<std::int16_t>(PartyErrorCodes::NakamaUnavailable),
                                     "Nakama session unavailable");
    }
    co_return nakama->UserId();
}

Task<Ref<RoomClient>>
MultiplayerRoomService::JoinWithRetriesAsync(std::string roomName, std::string userId,
                                             std::optional<std::vector<std::string>> expectedUsers, bool canCreate,
                                             Ref<RoomClient> before, CancellationToken token) {
    // A stored seat decides the first flow; later attempts take the flow that the previous failure
    // led to. For example, a rejoin that meets a recoverable `RoomMissing` swaps to a cold join,
    // which creates the room if `canCreate` allows it.
    RoomJoinFlow flow = TryGetSeat(roomName, userId) ? RoomJoinFlow::Rejoin : RoomJoinFlow::ColdJoin;
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        Ref<RoomClient> joined;
        try {
            // The arguments are copied rather than moved, because a later attempt may need them
            // again.
            joined = flow == RoomJoinFlow::ColdJoin
                         ? co_await ColdJoinAsync(roomName, userId, expectedUsers, canCreate, token)
                         : co_await RejoinAsync(roomName, userId, token);
        } catch (const OperationCancelled&) {
            throw;
        } catch (...) {
            // Kept for later because C++ allows no `co_await` inside a handler, and preparing the
            // retry has to suspend.
            failure = std::current_exception();
        }
        if (!failure) {
            // Outside the try block, so whatever `AdoptJoined` throws ends the join instead of
            // counting as a failed attempt.
            AdoptJoined(std::move(joined), before);
            co_return _client;
        }
        const RoomError error = RoomErrorClassifier::Classify(failure);
        // With a transient failure at each attempt, the first three lead to a wait and the fourth
        // to `Stop`.
        const RoomJoinAction action =
            attempt <= MaxRetriedAttempts ? RoomJoinPolicy::GetAction(flow, error) : RoomJoinAction::Stop;
        // What the last one met is said once, by whoever asked for the join.
        LogInfo(fmt::format("[MultiplayerRoomService] {} attempt {}/{} failed for {}@{}: {} -> {}. {}",
                            Enum::Name(flow), attempt, MaxAttempts, roomName, _region, error.ToString(),
                            Enum::Name(action), Log::Describe(failure)));
        // Throws the stored failure on `Stop`, which is how this loop without a condition ends
        // when the join cannot be made.
        flow = co_await PrepareRetryAsync(flow, action, failure, token);
    }
}

Task<RoomJoinFlow> MultiplayerRoomService::PrepareRetryAsync(RoomJoinFlow flow, RoomJoinAction action,
                                                             std::exception_ptr failure, CancellationToken token) {
    switch (action) {
    case RoomJoinAction::Wait:
        co_await Wait::UnscaledSeconds(RetryWaitSeconds, token);
        co_return flow;
    case RoomJoinAction::Reauth:
        // Passes true where the first sign-in passes false, because the session has just been
        // refused. If this fails, the caller gets the join's own failure, not one about the
        // sign-in.
        if (!co_await _nakama.TryGet()->EnsureSessionAsync(token, true)) {
            LogWarning("[MultiplayerRoomService] Reauth failed, giving up");
            std::rethrow_exception(failure);
        }
        co_return flow;
    case RoomJoinAction::SwapFlow:
        co_return RoomJoinPolicy::SwapFlow(flow);
    case RoomJoinAction::Stop:
        break;
    }
    // Both `Stop` and a value outside the enum end here.
    std::rethrow_exception(failure);
}

// Uses a new client for the attempt and hands it back once it is connected, so a failed attempt
// leaves `_client` as it was. `_region` is read here, so a region changed between attempts applies
// to the next one.
Task<Ref<RoomClient>> MultiplayerRoomService::ColdJoinAsync(std::string roomName, std::string userId,
                                                            std::optional<std::vector<std::string>> expectedUsers,
                                                            bool canCreate, CancellationToken token) {
    RoomRequest request = BuildArguments(roomName, _region, userId, std::move(expectedUsers), token);
    request.JoinOnly = !canCreate;
    auto client = MakeRef<RoomClient>();
    co_await client->ConnectToRoomAsync(std::move(request));
    co_return client;
}

// Takes a seat back in one of two ways: from the stored record, or, without a valid one, from a
// record made up on the spot. The second serves a cold join that was told its seat is inactive
// although this game has no record of it.
Task<Ref<RoomClient>> MultiplayerRoomService::RejoinAsync(std::string roomName, std::string userId,
                                                          CancellationToken token) {
    // Loaded again for each attempt, since the seat may have expired during the waits since the
    // flow was chosen.
    const auto record = RoomClient::LoadReconnectionRecord();
    const bool hasSeat = RoomJoinPolicy::HasSeat(record, roomName, userId, TrustedTime::Timestamp());
    // A held seat belongs to the region where its room was entered, which may differ from the
    // region preferred now.
    const std::string region = hasSeat ? record->Region : _region;
    RoomRequest request = BuildArguments(roomName, region, userId, std::nullopt, token);
    if (hasSeat) {
        request.Reconnection = record;
        request.PreviousClient = _previousClient;
    } else {
        // Assumes a full seat time from now, so 1000 gives an expiry of 1120. The room service
        // still has the last word on whether the seat exists.
        request.Reconnection = RoomReconnectionRecord{.RoomName = roomName,
                                                      .Region = region,
                                                      .AppVersion = request.Settings.AppVersion,
                                                      .UserId = userId,
                                                      .ExpiresAt = TrustedTime::Timestamp() + PlayerTtlSeconds};
        // This record was not taken from an earlier connection and no previous client goes with
        // it, so the fast way is switched off.
        request.FastReconnect = false;
    }
    auto client = MakeRef<RoomClient>();
    co_await client->ReconnectToRoomAsync(std::move(request));
    // The reconnect can return without an exception and still not be in the room. Throwing turns
    // that into an ordinary failure, so such a client is not adopted.
    if (!client->InRoom()) {
        throw RoomOperationException(static_cast<std::int16_t>(PartyErrorCodes::JoinFailedFoundActiveJoiner),
                                     "Rejoin ended outside the room");
    }
    co_return client;
}

// Needs `_client` to be set already. Skin, nickname and team pick are sent on entry because
// changes made outside a room are not sent or queued.
void MultiplayerRoomService::FinishJoin() {
    _state = ConnectionState::InRoom;
    StartUpdatingClientAsync().Forget();
    UpdatePlayerSkin();
    UpdatePlayerNickname();
    // A pick of 0 is sent; -1 means that there is none.
    if (DebugTeamPick >= 0) {
        PublishTeamPick();
    }
}

void MultiplayerRoomService::AdoptJoined(Ref<RoomClient> joined, const Ref<RoomClient>& before) {
    if (_client.Get() != before.Get()) {
        // A join that ran beside this one and ended first brought in the room that the game went on with: this late
        // one must not take the connection from it, whose relay would then stand still unserviced.
        const RoomState* late = joined->CurrentRoom();
        const RoomState* current = _client ? _client->CurrentRoom() : nullptr;
        LogWarning(fmt::format("[MultiplayerRoomService] A join of {} ended after another had entered {}: it leaves "
                               "its room to that one",
                               late ? late->Name : std::string("a room"),
                               current ? current->Name : std::string("a room")));
        joined->LeaveRoom(false);
        joined->Disconnect();
        // Ends as cancelled, so the join is not reported as a failed one. When this passes through
        // `EnterRoomAsync`, `FailJoin` sees that `_client` has changed and leaves the other room
        // alone.
        throw OperationCancelled();
    }
    _client = std::move(joined);
    FinishJoin();
}

// Leaves `_previousClient` in place, so a later rejoin can still hand it over while the stored
// seat lasts.
void MultiplayerRoomService::FailJoin(const Ref<RoomClient>& before) {
    // Another join that ran beside this one may have entered a room meanwhile: that room stays the current one.
    if (_client.Get() != before.Get()) {
        return;
    }
    _client = {};
    _state = ConnectionState::Disconnected;
}

// Makes a single rejoin with no retries and no new sign-in. Without a valid seat it returns before
// touching `_state`, so the caller can go on to a normal join.
Task<Ref<RoomClient>> MultiplayerRoomService::TryReconnect(std::string roomName, CancellationToken token) {
    if (_client && _client->InRoom()) {
        LogWarning("[MultiplayerRoomService] Reconnect requested while still in room " + roomName +
                   ", reusing the live client");
        co_return _client;
    }
    const auto& nakama = _nakama.TryGet();
    const std::string userId = nakama ? nakama->UserId() : std::string();
    if (!TryGetSeat(roomName, userId)) {
        co_return Ref<RoomClient>();
    }
    // Holds back `EnterRoomAsync`, which waits while a connection is being made.
    _state = ConnectionState::Connecting;
    const Ref<RoomClient> before = _client;
    Ref<RoomClient> joined;
    try {
        joined = co_await RejoinAsync(roomName, userId, token);
    } catch (const std::exception& failure) {
        LogWarning(std::string("[MultiplayerRoomService] Reconnect failed: ") + failure.what());
        FailJoin(before);
        throw;
    } catch (...) {
        // Catches what is not a `std::exception`, so `_state` is reset for those failures too.
        FailJoin(before);
        throw;
    }
    AdoptJoined(std::move(joined), before);
    co_return _client;
}

// Gives the seat up for good. The state changes first to hold back new joins, then the loop ends,
// and the room is left before the connection closes.
Task<> MultiplayerRoomService::Disconnect() {
    if (_state == ConnectionState::Disconnected) {
        co_return;
    }
    _state = ConnectionState::Disconnecting;
    // Also takes the callbacks off the client, so the disconnect below is not reported to
    // listeners as a drop.
    co_await StopUpdatingClientAsync();
    // Read after the wait, because `_client` may have changed while the loop was ending.
    const Ref<RoomClient> client = _client;
    if (client && client->IsConnected()) {
        try {
            if (client->InRoom()) {
                client->LeaveRoom(false);
                // The seat has been given up, so its record must go too; a later entry to this
                // room would otherwise begin with a rejoin.
                RoomClient::ResetReconnectionRecord();
            }
            client->Disconnect();
        } catch (const std::exception& failure) {
            LogWarning(std::string("[MultiplayerRoomService] Disconnect failed, dropping the connection: ") +
                       failure.what());
            client->Disconnect();
        }
    }
    _client = {};
    _previousClient = {};
    _state = ConnectionState::Disconnected;
}

// Differs from `Disconnect` in what it leaves behind: it does not leave the room, does not clear
// the stored record, and keeps the client.
Task<> MultiplayerRoomService::HangUpAsync() {
    if (!_client) {
        co_return;
    }
    _state = ConnectionState::Disconnecting;
    co_await StopUpdatingClientAsync();
    const Ref<RoomClient> client = _client;
    if (client) {
        try {
            client->Disconnect();
        } catch (const std::exception& failure) {
            LogWarning(std::string("[MultiplayerRoomService] Hang-up failed, dropping the connection: ") +
                       failure.what());
        }
    }
    // `RejoinAsync` passes this client on with the stored record. It is kept even if the hang-up
    // threw.
    _previousClient = client;
    _client = {};
    _state = ConnectionState::Disconnected;
}

// Sends nothing itself; it watches whether the time of the last received data moves from its value
// at the start. That relies on the service loop still running beside it.
Task<bool> MultiplayerRoomService::IsLinkAliveAsync(CancellationToken token) {
    if (!_client) {
        co_return false;
    }
    const auto heard = _client->LastReceiveTime();
    for (float waited = 0.f; waited < LinkProbeSeconds; waited += LinkProbeStepSeconds) {
        co_await Wait::UnscaledSeconds(LinkProbeStepSeconds, token);
        // A drop during the wait empties `_client` through `OnDisconnected`, which already answers
        // the question.
        if (!_client) {
            co_return false;
        }
        if (_client->LastReceiveTime() != heard) {
            co_return true;
        }
    }
    co_return false;
}

// Compares the actor numbers at the moment of the call, so the answer follows the room when the
// master changes. Without a room or a local player it is false.
bool MultiplayerRoomService::IsMaster() const {
    if (!_client || !_client->CurrentRoom() || !_client->LocalPlayer()) {
        return false;
    }
    return _client->CurrentRoom()->MasterClientActorNumber == _client->LocalPlayer()->ActorNumber;
}

bool MultiplayerRoomService::IsInRoom() const {
    return _client && _client->InRoom();
}

std::vector<RoomPlayer> MultiplayerRoomService::RoomPlayers() const {
    std::vector<RoomPlayer> players;
    if (const RoomState* room = _client ? _client->CurrentRoom() : nullptr) {
        // Copies the players, so the list stays usable after the room has changed or gone.
        for (const auto& [actor, player] : room->Players) {
            players.push_back(player);
        }
    }
    return players;
}

void MultiplayerRoomService::SetReady(bool isReady) {
    if (IsInRoom()) {
        _client->SetLocalPlayerProperties({{PartyRoomKeys::Ready, isReady}});
    }
}

// Remembers the pick even outside a room, where `FinishJoin` sends it on the next entry. Inside a
// room -1 is sent as well, which replaces an earlier pick.
void MultiplayerRoomService::SetTeamPick(int teamId) {
    DebugTeamPick = teamId;
    PublishTeamPick();
}

void MultiplayerRoomService::PublishTeamPick() {
    if (IsInRoom()) {
        _client->SetLocalPlayerProperties({{PartyRoomKeys::TeamPick, static_cast<std::int32_t>(DebugTeamPick)}});
    }
}

void MultiplayerRoomService::UpdatePlayerSkin() {
    if (!_client || !_client->LocalPlayer()) {
        return;
    }
    const auto& skins = _skins.TryGet();
    const Handle<SkinModel> skin = skins ? skins->GetCurrentSkin() : Handle<SkinModel>();
    if (!skin) {
        return;
    }
    // Skin and outfit go in one call, so that they are not sent as two separate changes.
    _client->SetLocalPlayerProperties(
        {{PartyRoomKeys::Skin, skin->Id()}, {PartyRoomKeys::Outfit, skin->GetOutfitId()}});
}

void MultiplayerRoomService::UpdatePlayerNickname() {
    if (!_client || !_client->LocalPlayer()) {
        return;
    }
    const auto& players = _playerService.TryGet();
    // Without a display name the client keeps the nickname it has.
    if (players && players->GetPlayerData().DisplayName) {
        _client->SetNickname(*players->GetPlayerData().DisplayName);
    }
}

// Ignores the data it is handed, as the nickname is read from the player service. Outside a room
// nothing is lost: `FinishJoin` sends the name on entry.
void MultiplayerRoomService::HandlePlayerDataUpdated(const Backend::PlayerData& /*data*/) {
    if (IsInRoom() && _client->LocalPlayer()) {
        UpdatePlayerNickname();
    }
}

Task<> MultiplayerRoomService::StartUpdatingClientAsync() {
    // Remembers which client this start was for, to compare after the suspension below.
    const Ref<RoomClient> client = _client;
    co_await StopUpdatingClientAsync();
    // While the old loop ended, the client may have changed or dropped, or a later start may already service it:
    // then that later call has the say.
    if (!_client || _client.Get() != client.Get() || _serviceCts) {
        co_return;
    }
    RegisterCallbacks(*_client);
    _serviceCts.emplace();
    // Made anew for this loop, so a later stop waits for this loop and not for an earlier one.
    _serviceStopped = std::make_shared<Completion>();
    ServiceLoopAsync(_client, _serviceCts->Token(), _serviceStopped).Forget();
}

Task<> MultiplayerRoomService::StopUpdatingClientAsync() {
    // Both members are emptied before anything suspends. A start that comes during the wait can
    // then fill them with its own loop without this stop touching it.
    auto source = std::exchange(_serviceCts, std::nullopt);
    auto stopped = std::exchange(_serviceStopped, nullptr);
    if (source) {
        source->Cancel();
    }
    // Let go of the client now rather than after the wait, so that a start that comes meanwhile keeps its own.
    if (_callbackTarget) {
        const Ref<RoomClient> target = _callbackTarget;
        UnregisterCallbacks(*target);
    }
    if (stopped) {
        // Cancelling merely asks the loop to end. Waiting for the flag ensures that the old loop
        // services its client no more when the caller goes on.
        co_await Wait::Until([stopped] { return stopped->Done; });
    }
}

// Holds its own reference, so the client stays alive through the frame in which the service lets
// go of it. The loop ends when it is cancelled or when `_client` is no longer this client.
Task<> MultiplayerRoomService::ServiceLoopAsync(Ref<RoomClient> client, CancellationToken token,
                                                std::shared_ptr<Completion> stopped) {
    try {
        float cooldown = SaveReconnectInfoCooldown;
        while (!token.IsCancelled() && _client == client) {
            if (client->InRoom()) {
                // Counts down just while in a room. At 60 frames a second a save comes about every
                // 120 frames, so after a drop the stored seat is roughly 2 s old at most.
                cooldown -= Time::UnscaledDelta();
                if (cooldown <= 0.f) {
                    cooldown = SaveReconnectInfoCooldown;
                    if (const auto record = client->CurrentReconnectionRecord(PlayerTtlSeconds)) {
                        RoomClient::SaveReconnectionRecord(*record);
                    }
                }
            }
            // May lead to `OnDisconnected`, which replaces `_client` and cancels the token; the
            // wait or the loop condition then ends the loop.
            client->Service();
            co_await Wait::NextFrame(token);
        }
    } catch (const OperationCancelled&) {
    } catch (const std::exception& failure) {
        VandorLogger::LogError(fmt::format("Service loop exception: {}", failure.what()), LogCategory::Multiplayer);
    }
    // Placed after the handlers so that a cancelled or failed loop reports its end too;
    // `StopUpdatingClientAsync` would otherwise wait without end.
    stopped->Done = true;
}

void MultiplayerRoomService::RegisterCallbacks(RoomClient& client) {
    // Removed first, so that registering the same client twice does not bring two calls for one
    // drop.
    client.Disconnected.UnsubscribeAll(this);
    // The event carries just the cause, so the handler captures the client it was registered for;
    // `OnDisconnected` needs it to tell a stale client from the current one.
    client.Disconnected.Subscribe(
        this, [this, raised = Handle<RoomClient>(client)](DisconnectCause cause) { OnDisconnected(raised, cause); });
    _callbackTarget = client;
}

void MultiplayerRoomService::UnregisterCallbacks(RoomClient& client) {
    client.Disconnected.UnsubscribeAll(this);
    // The target is cleared just for this client, so letting go of a stale one does not lose track
    // of the client listened to now.
    if (_callbackTarget.Get() == &client) {
        _callbackTarget = {};
    }
}

void MultiplayerRoomService::OnDisconnected(const Handle<RoomClient>& raised, DisconnectCause cause) {
    if (raised.Get() != _client.Get()) {
        // A client that the service has moved on from: its word stops it being listened to, and changes nothing else.
        if (const Ref<RoomClient> stale = raised) {
            UnregisterCallbacks(*stale);
        }
        return;
    }
    if (cause != DisconnectCause::DisconnectByClientLogic) {
        // The party joins again, and says what came of it.
        LogInfo(
            fmt::format("[MultiplayerRoomService] Disconnected: {}, state {}", Enum::Name(cause), Enum::Name(_state)));
    }
    _state = ConnectionState::Disconnected;
    if (_serviceCts) {
        // Cancelled but left in place: the next `StopUpdatingClientAsync` takes it out and waits
        // for the loop's end, which this plain function cannot do.
        _serviceCts->Cancel();
    }
    // Kept because a drop leaves the seat held for a while, and the next rejoin can use this
    // client.
    _previousClient = _client;
    _client = {};
    // Raised last, so a listener that starts a reconnect from here already finds no current client
    // and the state `Disconnected`.
    OnClientDisconnected.Raise(cause);
}

} // namespace Corvel
