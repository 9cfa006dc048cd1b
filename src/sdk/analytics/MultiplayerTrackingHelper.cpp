/*
 * Reports multiplayer activity as custom events: matches, party and room steps, friends and
 * connection errors. A MultiplayerPerformanceTracker samples the ping while a match runs, and its
 * statistics go out with the match-end event. The match events look up party, room, mode and
 * friends through services that may be absent, and fall back to defaults then. A stored game count
 * links the two: the start event raises it and the end event reads it.
 */
#include "sdk/analytics/MultiplayerTrackingHelper.h"

#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lockstep/session/DefaultRunner.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/rooms/RoomClient.h"
#include "sdk/analytics/TrackingHelper.h"
#include "social/friends/FriendsService.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

constexpr std::string_view UnknownSource = "unknown";

// Shared by the friend events that say where the player came from. An empty source is sent as
// "unknown", so "src" always has a value.
void TrackWithSource(std::string_view eventName, std::string_view source) {
    TrackingHelper::TrackCustom(eventName, {{"src", std::string(source.empty() ? UnknownSource : source)}});
}

constexpr float PingSampleSeconds = 1.f;
constexpr int MicrosecondsPerMillisecond = 1000;

// The checks run in this order because each needs the one before: the service, then its client,
// then the connection.
bool IsRoomConnected() {
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    return rooms && rooms->Client() && rooms->Client()->IsConnected();
}

} // namespace

void MultiplayerPerformanceTracker::Update(float unscaledDeltaTime) {
    ++_frameCount;
    _deltaTime += unscaledDeltaTime;
    // Samples about once per second. The timer restarts from zero, dropping the excess: with
    // frames of 0.4 seconds, samples fall at 1.2 and 2.4 seconds.
    if (_deltaTime >= PingSampleSeconds) {
        TrackPing();
        _frameCount = 0;
        _deltaTime = 0.f;
    }
}

void MultiplayerPerformanceTracker::TrackPing() {
    // The match's packets go through the room, so its round trip is the room's.
    const Lockstep::SessionRunner* session = Lockstep::DefaultRunner::Get();
    // Without a connection or a running session the sample is skipped, not recorded as zero, so an
    // outage does not lower the average. Update has restarted its timer all the same and tries
    // again after the next interval.
    if (!IsRoomConnected() || !session) {
        return;
    }
    // The division drops the fraction, so 45300 microseconds count as 45 milliseconds.
    TrackPing(static_cast<int>(session->RoundTrip() / MicrosecondsPerMillisecond));
}

void MultiplayerPerformanceTracker::TrackPing(int roundTripMilliseconds) {
    // A round trip under one millisecond arrives here as 0 and is ignored, as it would otherwise
    // become the minimum for the rest of the match.
    if (roundTripMilliseconds < 1) {
        return;
    }
    _pingMin = std::min(_pingMin, roundTripMilliseconds);
    _pingMax = std::max(_pingMax, roundTripMilliseconds);
    _pingSum += roundTripMilliseconds;
    ++_pingCount;
}

MultiplayerPerformanceTracker::PingStats MultiplayerPerformanceTracker::GetPingStats() const {
    // Avoids dividing by zero, and keeps the starting values of the minimum and maximum from being
    // reported as if they had been measured.
    if (_pingCount == 0) {
        return {};
    }
    // The average loses its fraction: samples of 40, 45 and 48 add up to 133 and give 44.
    return {_pingMin, _pingMax, static_cast<int>(_pingSum / _pingCount)};
}

// Gathers the values for the overload below, which does the sending. Without a party service the
// event reports no players, a match time of 0 and PaintBrawl; the mode selector is consulted just
// when there is a party service.
void MultiplayerTrackingHelper::TrackMultiplayerGameStarted() {
    int players = 0;
    int matchTime = 0;
    MultiplayerGameMode mode = MultiplayerGameMode::PaintBrawl;
    if (const auto party = ServiceController::TryGet<PartyModeService>()) {
        players = static_cast<int>(party->PlayersInParty().size());
        matchTime = party->HostOwnedSettings.MatchTime;
        if (const auto modes = ServiceController::TryGet<PartyModeSelector>()) {
            mode = modes->CurrentGameMode();
        }
    }
    int onlineFriends = 0;
    int totalFriends = 0;
    if (const auto friends = ServiceController::TryGet<FriendsService>()) {
        onlineFriends = static_cast<int>(friends->OnlineFriends().size());
        totalFriends = friends->TotalFriendsCount();
    }
    // The map id is a temporary that the overload sees through a string_view. It lives until the
    // call returns, and the overload copies it into the event before that.
    TrackMultiplayerGameStarted(players, onlineFriends, totalFriends, matchTime, Enum::Name(mode), ResolveMapId());
}

void MultiplayerTrackingHelper::TrackMultiplayerGameStarted(int playersInPartyCount, int onlineFriendsCount,
                                                            int totalFriendsCount, int matchTime, std::string_view mode,
                                                            std::string_view map) {
    // Must come before the event is built, so that mp_game_count includes this match: a stored 4
    // is sent as 5. Calling this twice for one match would count it twice.
    MultiplayerAnalyticsHelper::IncreaseMultiplayerGameCount();
    TrackingHelper::TrackCustom("mp_game_started",
                                {{"players_in_party", playersInPartyCount},
                                 {"online_friends", onlineFriendsCount},
                                 {"total_friends", totalFriendsCount},
                                 {"match_time", matchTime},
                                 {"mp_game_count", MultiplayerAnalyticsHelper::GetMultiplayerGameCount()},
                                 {"mode", std::string(mode)},
                                 {"map", std::string(map)}});
}

// Combines the tracker's ping with the caller's results and the current state of room and party.
// Region, connection, host role and map are read at the moment of the call, so it belongs before
// the room or party is left.
void MultiplayerTrackingHelper::TrackMultiplayerMatchEndStats(const MultiplayerPerformanceTracker& tracker,
                                                              int leaderboardPlace, int kills, int deaths,
                                                              int matchTime, int trophiesDelta, int zonePercent,
                                                              std::string_view mode) {
    const auto ping = tracker.GetPingStats();
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    const std::string region = rooms ? rooms->Region() : std::string();
    const auto party = ServiceController::TryGet<PartyModeService>();
    const bool isHost = party && party->IsCurrentHost();
    std::string modeName(mode);
    const auto modes = ServiceController::TryGet<PartyModeSelector>();
    // For the host the selector's current mode replaces the `mode` argument. Other players, and a
    // host without a selector, report the argument as passed.
    if (isHost && modes) {
        modeName = Enum::Name(modes->CurrentGameMode());
    }
    TrackingHelper::TrackCustom("mp_match_end",
                                {{"ping_min", ping.Min},
                                 {"ping_max", ping.Max},
                                 {"ping_avg", ping.Average},
                                 {"is_online", IsRoomConnected()},
                                 {"region", region.empty() ? std::string("offline") : region},
                                 {"pos", leaderboardPlace},
                                 {"kills", kills},
                                 {"deaths", deaths},
                                 {"is_host", isHost},
                                 {"match_time", matchTime},
                                 {"mp_game_count", MultiplayerAnalyticsHelper::GetMultiplayerGameCount()},
                                 {"trophies_delta", trophiesDelta},
                                 {"zone_percent", zonePercent},
                                 {"mode", modeName},
                                 {"map", ResolveMapId()}});
}

// Names the arena and its size from the host's settings, such as "default_s30" for an unnamed
// arena of size 30. Both match events use it, so their maps can be compared.
std::string MultiplayerTrackingHelper::ResolveMapId() {
    const auto party = ServiceController::TryGet<PartyModeService>();
    if (!party) {
        return "unknown";
    }
    const auto& settings = party->HostOwnedSettings;
    // The raw size keeps its fraction in the low 16 bits, and shifting them away leaves the whole
    // part: 1966080 is 30 times 65536 and gives 30, as does 30.5, stored as 1998848.
    constexpr int FractionBits = 16;
    return fmt::format("{}_s{}", settings.ArenaName.empty() ? "default" : settings.ArenaName,
                       settings.ArenaSizeRaw >> FractionBits);
}

void MultiplayerTrackingHelper::TrackPartyModeButtonClicked() {
    TrackingHelper::TrackCustom("mp_party_mode_btn_click");
}

void MultiplayerTrackingHelper::TrackStartAnywayClicked(int nonReadyPlayersCount) {
    TrackingHelper::TrackCustom("mp_start_anyway_clicked", {{"non_ready_count", nonReadyPlayersCount}});
}

void MultiplayerTrackingHelper::TrackRvLockShown(bool rvLoaded) {
    TrackingHelper::TrackCustom("rv_lock_shown", {{"rv_loaded", rvLoaded}});
}

// Records a tap together with the state of the video at that moment. The view is copied into a
// string that the event owns, so the caller's text need not outlive the call.
void MultiplayerTrackingHelper::TrackRvLockWatchTap(bool rvLoaded, std::string_view rvSdkState,
                                                    int secondsSinceLastRv) {
    TrackingHelper::TrackCustom("rv_lock_watch_tap", {{"rv_loaded", rvLoaded},
                                                      {"rv_sdk_state", std::string(rvSdkState)},
                                                      {"sec_since_last_rv", secondsSinceLastRv}});
}

void MultiplayerTrackingHelper::ModeSelectionOpened() {
    TrackingHelper::TrackCustom("mp_mode_selection_opened");
}

void MultiplayerTrackingHelper::NewModeSelected(std::string_view mode) {
    TrackingHelper::TrackCustom("mp_new_mode_selected", {{"mode", std::string(mode)}});
}

// The four friend events from here on differ in name alone; the handling of the source is left to
// TrackWithSource.
void MultiplayerTrackingHelper::TrackFriendRequestSent(std::string_view source) {
    TrackWithSource("mp_friend_req_sent", source);
}

void MultiplayerTrackingHelper::TrackFriendRequestAccepted(std::string_view source) {
    TrackWithSource("mp_friend_req_accepted", source);
}

void MultiplayerTrackingHelper::TrackFriendRequestDeclined(std::string_view source) {
    TrackWithSource("mp_friend_req_declined", source);
}

void MultiplayerTrackingHelper::TrackFriendAdded(std::string_view source) {
    TrackWithSource("mp_friend_added", source);
}

// Sends both directions in one event, so they describe the same moment.
void MultiplayerTrackingHelper::TrackPendingFriendRequestsCount(int incomingCount, int outgoingCount) {
    TrackingHelper::TrackCustom("mp_pending_friend_requests_count",
                                {{"incoming_count", incomingCount}, {"outgoing_count", outgoingCount}});
}

void MultiplayerTrackingHelper::OptOutFromSuggestedFriends() {
    TrackingHelper::TrackCustom("mp_opt_out_suggested_friends");
}

void MultiplayerTrackingHelper::TrackMatchedFriendSuggestionShown() {
    TrackingHelper::TrackCustom("mp_matched_friend_shown");
}

void MultiplayerTrackingHelper::TrackMatchedFriendSuggestionDeclined() {
    TrackingHelper::TrackCustom("mp_matched_friend_declined");
}

void MultiplayerTrackingHelper::TrackMatchedFriendSuggestionIgnored() {
    TrackingHelper::TrackCustom("mp_matched_friend_ignored");
}

void MultiplayerTrackingHelper::TrackFriendsTabOpened(std::string_view source) {
    TrackWithSource("mp_friends_tab_opened", source);
}

void MultiplayerTrackingHelper::TrackAddFriendsClicked(std::string_view source) {
    TrackWithSource("mp_add_friends_click", source);
}

int MultiplayerAnalyticsHelper::GetMultiplayerGameCount() {
    return VandorStorage::GetInt(GameCountKey);
}

// Negative values are stored as 0, so the count cannot be pushed below zero through this method.
void MultiplayerAnalyticsHelper::SetMultiplayerGameCount(int value) {
    VandorStorage::SetInt(GameCountKey, std::max(0, value));
}

// Reads the stored count and writes it back one higher. The two steps are separate, so calls must
// not overlap.
void MultiplayerAnalyticsHelper::IncreaseMultiplayerGameCount() {
    SetMultiplayerGameCount(GetMultiplayerGameCount() + 1);
}

// Sends the error's fields flat, as eleven parameters, and exactly as the caller filled them. No
// defaults are put in here: an empty region stays empty, where the match-end event would say
// "offline".
void MultiplayerTrackingHelper::TrackPartyConnectionError(const PartyConnectionError& error) {
    TrackingHelper::TrackCustom("mp_party_conn_err", {{"error_code", error.Code},
                                                      {"error_name", error.Name},
                                                      {"error_class", error.Class},
                                                      {"error_source", error.Source},
                                                      {"retry_severity", error.RetrySeverity},
                                                      {"phase", error.Phase},
                                                      {"disconnect_cause", error.DisconnectCause},
                                                      {"is_host", error.IsHost},
                                                      {"was_backgrounded", error.WasBackgrounded},
                                                      {"internet_reachable", error.InternetReachable},
                                                      {"region", error.Region}});
}

void MultiplayerTrackingHelper::TrackPlayerKicked() {
    TrackingHelper::TrackCustom("mp_player_kicked");
}

void MultiplayerTrackingHelper::TrackJoinRequestSent() {
    TrackingHelper::TrackCustom("mp_join_request_sent");
}

void MultiplayerTrackingHelper::TrackJoinRequestAccepted() {
    TrackingHelper::TrackCustom("mp_join_request_accepted");
}

// `isHost` tells invitations by the host from those by other members; the caller decides it, as no
// party service is asked here.
void MultiplayerTrackingHelper::TrackRoomInviteSent(bool isHost) {
    TrackingHelper::TrackCustom("mp_room_invite_sent", {{"is_host", isHost}});
}

void MultiplayerTrackingHelper::TrackRoomInviteAccepted() {
    TrackingHelper::TrackCustom("mp_room_invite_accepted");
}

void MultiplayerTrackingHelper::TrackRoomInviteReceivedWhilePlaying() {
    TrackingHelper::TrackCustom("mp_room_invite_received_while_playing");
}

void MultiplayerTrackingHelper::TrackSkinChangeInitiated() {
    TrackingHelper::TrackCustom("mp_skin_change_initiated");
}

void MultiplayerTrackingHelper::TrackPartyScreenAutoOpened() {
    TrackingHelper::TrackCustom("mp_party_screen_auto_opened");
}

} // namespace Corvel
