#include "sdk/analytics/MultiplayerTrackingHelper.h"

#include "core/storage/VandorStorage.h"
#include "sdk/analytics/TrackingHelper.h"

namespace Corvel {
namespace {

constexpr std::string_view UnknownSource = "unknown";

void TrackWithSource(std::string_view eventName, std::string_view source) {
    TrackingHelper::TrackCustom(eventName, {{"src", std::string(source.empty() ? UnknownSource : source)}});
}

} // namespace

void MultiplayerTrackingHelper::TrackPartyModeButtonClicked() {
    TrackingHelper::TrackCustom("mp_party_mode_btn_click");
}

void MultiplayerTrackingHelper::TrackStartAnywayClicked(int nonReadyPlayersCount) {
    TrackingHelper::TrackCustom("mp_start_anyway_clicked", {{"non_ready_count", nonReadyPlayersCount}});
}

void MultiplayerTrackingHelper::TrackRvLockShown(bool rvLoaded) {
    TrackingHelper::TrackCustom("rv_lock_shown", {{"rv_loaded", rvLoaded}});
}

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
