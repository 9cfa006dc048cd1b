/*
 * Feeds the recycling list of the friends screen from two sources, turning a flat cell index into
 * a heading or a person. The managing source keeps no lists: it asks the services for the section
 * sizes on each call and walks the sections in order. The inviting source takes a snapshot when
 * the list asks for the number of cells, and answers sizes and views from it. In both, the size
 * and view methods must agree on where the headings fall. Cells are reused, so whoever takes one
 * has to set its whole state again.
 */
#include "social/friends/list/FriendsManagementDataProvider.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "gameplay/match/PlayerDataModel.h"
#include "online/party/FriendPlayHistory.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "social/SuggestedFriendsConfig.h"
#include "social/friends/FriendsService.h"
#include "social/friends/SuggestedFriendsService.h"
#include "social/friends/list/FriendsListSectionTitle.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/SkinInfo.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

// The extra cell is the heading: 3 people take 4 cells, while 0 people take none, so an empty
// section vanishes whole.
int SectionCount(std::size_t people) {
    return people > 0 ? static_cast<int>(people) + 1 : 0;
}

FriendsListSectionTitle& TitleRow(RecyclingList& list, FriendsListSection section,
                                  const std::optional<std::string>& hostName = std::nullopt) {
    auto& title = list.TakeCell<FriendsListSectionTitle>();
    title.LoadState(section, hostName);
    return title;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

} // namespace

// Managing friends

FriendsManagementDataProvider::FriendsManagementDataProvider(std::function<void(const std::string&)> onAddFriendPressed)
    : _onAddFriendPressed(std::move(onAddFriendPressed)) {}

// Both directions of request share one heading: 2 received and 1 sent give 3 + 1 = 4 cells.
int FriendsManagementDataProvider::PendingRequestsCellCount() const {
    const auto& friends = _friendsService.TryGet();
    return friends ? SectionCount(friends->IncomingRequests().size() + friends->OutgoingRequests().size()) : 0;
}

int FriendsManagementDataProvider::OnlineFriendsCellCount() const {
    const auto& friends = _friendsService.TryGet();
    return friends ? SectionCount(friends->OnlineFriends().size()) : 0;
}

int FriendsManagementDataProvider::OfflineFriendsCellCount() const {
    const auto& friends = _friendsService.TryGet();
    return friends ? SectionCount(friends->OfflineFriends().size()) : 0;
}

int FriendsManagementDataProvider::SuggestedFriendsCellCount() const {
    const auto& suggested = _suggestedFriends.TryGet();
    // The manager's existence is tested before its configuration is read; the order of these
    // conditions matters.
    if (!suggested || !FeatureManager::Exists() || !FeatureManager::Configuration().SuggestedFriends.IsEnabled()) {
        return 0;
    }
    // The configuration caps the list: with a limit of 5 and 8 suggestions, 5 are shown in 6
    // cells. A limit of zero or below leaves no section, not even a heading.
    const int shown = std::min(FeatureManager::Configuration().SuggestedFriends.Config().CountToSuggest,
                               static_cast<int>(suggested->SuggestedFriends().size()));
    return shown < 1 ? 0 : shown + 1;
}

int FriendsManagementDataProvider::SuggestedSectionStartIndex() const {
    return PendingRequestsCellCount() + OnlineFriendsCellCount() + OfflineFriendsCellCount();
}

int FriendsManagementDataProvider::TotalCellCount() const {
    return SuggestedSectionStartIndex() + SuggestedFriendsCellCount();
}

int FriendsManagementDataProvider::GetNumberOfCells(RecyclingList& /*list*/) {
    return TotalCellCount();
}

float FriendsManagementDataProvider::GetCellViewSize(RecyclingList& /*list*/, int dataIndex) {
    const int pending = PendingRequestsCellCount();
    const int online = OnlineFriendsCellCount();
    const int offline = OfflineFriendsCellCount();
    // A heading stands where each section begins. With 3 pending cells, none online and 4 offline,
    // the starts are 0, 3, 3 and 7; an empty section merely repeats the start of the next one.
    // Without suggestions the last start equals the total, an index that no cell has.
    const bool isTitle = dataIndex == 0 || dataIndex == pending || dataIndex == pending + online ||
                         dataIndex == pending + online + offline;
    return isTitle ? TitleCellSize : NormalCellSize;
}

Component& FriendsManagementDataProvider::PersonRow(RecyclingList& list, FriendsListItemType type,
                                                    const Friend& entry) const {
    auto& row = list.TakeCell<FriendsListFriendItem>();
    // A reused row may still carry the callback of a suggestion, so it is cleared for people who
    // are not suggestions.
    row.AddFriendPressed = nullptr;
    row.LoadState(type, &entry, /*canManage=*/true, /*isPartyMember=*/false, {}, /*canKick=*/false, /*isSelf=*/false);
    return row;
}

Component& FriendsManagementDataProvider::GetCellView(RecyclingList& list, int dataIndex) {
    const auto& friends = *_friendsService;
    // What remains after each section is taken off is the position within the next. With 3 pending
    // and 4 online cells, index 5 becomes 2 in the online section, and less the heading that is
    // person 1, the second friend. The order of the sections here must match the sums in
    // GetCellViewSize and SuggestedSectionStartIndex.
    int index = dataIndex;
    const int pending = PendingRequestsCellCount();
    if (index < pending) {
        return index == 0 ? TitleRow(list, FriendsListSection::Pending) : PendingRequestRow(list, index - 1);
    }
    index -= pending;
    const int online = OnlineFriendsCellCount();
    if (index < online) {
        return index == 0 ? TitleRow(list, FriendsListSection::Online)
                          : PersonRow(list, FriendsListItemType::Online, friends.OnlineFriends()[index - 1]);
    }
    index -= online;
    const int offline = OfflineFriendsCellCount();
    if (index < offline) {
        return index == 0 ? TitleRow(list, FriendsListSection::Offline)
                          : PersonRow(list, FriendsListItemType::Offline, friends.OfflineFriends()[index - 1]);
    }
    index -= offline;
    if (index < SuggestedFriendsCellCount()) {
        return index == 0 ? TitleRow(list, FriendsListSection::SuggestedFriends) : SuggestionRow(list, index - 1);
    }
    const std::string message = fmt::format("Trying to get cell view for index {} which is out of bounds", index);
    VandorLogger::LogError(message);
    throw std::out_of_range(message);
}

/// The requests sent come first, then those received.
Component& FriendsManagementDataProvider::PendingRequestRow(RecyclingList& list, int person) {
    const auto& friends = *_friendsService;
    const auto& outgoing = friends.OutgoingRequests();
    // With 2 sent and 3 received, person 1 is the second sent, and person 3 is received number 3 -
    // 2 = 1, the second of those.
    return person < std::ssize(outgoing) ? PersonRow(list, FriendsListItemType::PendingSent, outgoing[person])
                                         : PersonRow(list, FriendsListItemType::PendingReceived,
                                                     friends.IncomingRequests()[person - outgoing.size()]);
}

Component& FriendsManagementDataProvider::SuggestionRow(RecyclingList& list, int suggestion) {
    // A suggestion is a bare profile, so it is wrapped as an entry with the NotFriend status to go
    // through the same row as everyone else.
    const Friend entry{.Player = _suggestedFriends->SuggestedFriends()[suggestion],
                       .CreatedAtUnix = 0,
                       .Status = FriendStatus::NotFriend};
    auto& row = list.TakeCell<FriendsListFriendItem>();
    row.LoadState(FriendsListItemType::Suggested, &entry, true, false, {}, false, false);
    row.AddFriendPressed = _onAddFriendPressed;
    return row;
}

// Filling a party

int FriendsToInviteDataProvider::GetNumberOfCells(RecyclingList& /*list*/) {
    // The lists are rebuilt here and not in the size or view calls, so the indices of one count
    // keep pointing at the same people until the next count or a direct call to RebuildLists.
    RebuildLists();
    const int friendsCount = FriendsCount();
    // With 3 members and 2 friends this is 3 + (2 + 1) + 1 = 7. The last one is the party heading,
    // which stays even for an empty party; the friends heading goes when there is nobody to
    // invite.
    return static_cast<int>(_partyMembers.size()) + (friendsCount > 0 ? friendsCount + 1 : 0) + 1;
}

float FriendsToInviteDataProvider::GetCellViewSize(RecyclingList& /*list*/, int dataIndex) {
    const int members = static_cast<int>(_partyMembers.size());
    const bool isTitle = dataIndex == 0 || (FriendsCount() > 0 && dataIndex == members + 1);
    return isTitle ? FriendsManagementDataProvider::TitleCellSize : FriendsManagementDataProvider::NormalCellSize;
}

Component& FriendsToInviteDataProvider::GetCellView(RecyclingList& list, int dataIndex) {
    if (dataIndex == 0) {
        return TitleRow(list, FriendsListSection::PartyMembers, _hostName);
    }
    const int members = static_cast<int>(_partyMembers.size());
    // Members fill the indices from 1 to members, since the party heading holds index 0.
    if (dataIndex <= members) {
        const Friend& member = _partyMembers[dataIndex - 1];
        const std::string& id = IdOf(member);
        const bool isHost = id == _hostId;
        // An unknown local id is empty and must match nobody, hence the first test.
        const bool isSelf = !_localUserId.empty() && id == _localUserId;
        std::string tag;
        // The host tag wins over the one for the player, so a player who hosts is tagged as host.
        if (isHost) {
            tag = Localization::ToUpper(Localization::Translate("Multiplayer/pa_host"));
        } else if (isSelf) {
            tag = Localization::ToUpper(Localization::Translate("You"));
        }
        bool canKick = !isSelf && _localUserIsHost;
        const auto party = ServiceController::TryGet<PartyModeService>();
        // A member who is only expected back needs the party's consent as well; being host is not
        // enough for that one.
        if (canKick && party && Contains(party->ExpectedReturningPlayers(), id)) {
            canKick = party->CanKickExpectedPlayers();
        }
        auto& row = list.TakeCell<FriendsListFriendItem>();
        row.AddFriendPressed = nullptr;
        row.LoadState(FriendsListItemType::Online, &member, false, true, tag, canKick, isSelf);
        return row;
    }
    if (dataIndex == members + 1) {
        return TitleRow(list, FriendsListSection::Friends);
    }
    // Two headings and the members come before the friends. With 3 members, index 5 is person 0.
    // With 2 friends online, index 8 is person 3, and so offline friend 3 - 2 = 1.
    const int person = dataIndex - members - 2;
    auto& row = list.TakeCell<FriendsListFriendItem>();
    row.AddFriendPressed = nullptr;
    if (person < std::ssize(_onlineFriends)) {
        row.LoadState(FriendsListItemType::Online, &_onlineFriends[person], false, false, {}, false, false);
    } else {
        row.LoadState(FriendsListItemType::Offline, &_offlineFriends[person - _onlineFriends.size()], false, false, {},
                      false, false);
    }
    return row;
}

// The order of the steps matters: the ids come first, because ResolveHostName reads the host id
// and whether the player hosts, and AddPartyMemberIfPresent reads the local id and the members
// added so far.
void FriendsToInviteDataProvider::RebuildLists() {
    _partyMembers.clear();
    _onlineFriends.clear();
    _offlineFriends.clear();
    const auto party = ServiceController::TryGet<PartyModeService>();
    const auto friends = ServiceController::TryGet<FriendsService>();
    const auto players = ServiceController::TryGet<NakamaPlayerService>();
    // Gives the two references below an empty list to refer to when there is no party service.
    static const std::vector<std::string> none;
    const auto& inParty = party ? party->PlayersInParty() : none;
    const auto& expected = party ? party->ExpectedReturningPlayers() : none;
    _hostId = party ? party->CurrentHostId() : std::string();
    // The party's own name for the local player, which it has offline too, where the profile has no id.
    _localUserId = party ? party->LocalUserId() : players ? players->GetPlayerData().Id : std::string();
    // With both ids missing the comparison alone would hold, and the player would pass for a host.
    _localUserIsHost = !_localUserId.empty() && _localUserId == _hostId;
    _hostName = ResolveHostName();

    // The host is added first to head the list, and its second appearance among the players is
    // skipped. Host B, players A and B, and C expected back give B, A, C.
    AddPartyMemberIfPresent(_hostId);
    for (const std::string& id : inParty) {
        AddPartyMemberIfPresent(id);
    }
    for (const std::string& id : expected) {
        AddPartyMemberIfPresent(id);
    }
    if (friends) {
        // Whoever is in the party or expected back already has a row above, so the filter keeps
        // them from being listed again as someone to invite.
        const auto outside = [&](const Friend& entry) {
            return !Contains(inParty, IdOf(entry)) && !Contains(expected, IdOf(entry));
        };
        std::ranges::copy_if(friends->OnlineFriends(), std::back_inserter(_onlineFriends), outside);
        std::ranges::copy_if(friends->OfflineFriends(), std::back_inserter(_offlineFriends), outside);
    }
    SortByPlayHistory(_onlineFriends);
    SortByPlayHistory(_offlineFriends);
}

// Tries the sources in turn and stops at the first that has a name: the friends, the player's own
// profile if the player hosts, the room, then the party's memory. The raw id is the last resort.
std::string FriendsToInviteDataProvider::ResolveHostName() const {
    const auto friends = ServiceController::TryGet<FriendsService>();
    if (const Friend* host = friends ? friends->GetFriend(_hostId) : nullptr;
        host && host->Player && host->Player->DisplayName) {
        return *host->Player->DisplayName;
    }
    const auto players = ServiceController::TryGet<NakamaPlayerService>();
    if (_localUserIsHost && players && players->GetPlayerData().DisplayName) {
        return *players->GetPlayerData().DisplayName;
    }
    if (const auto rooms = ServiceController::TryGet<MultiplayerRoomService>(); rooms && rooms->IsInRoom()) {
        for (const RoomPlayer& player : rooms->RoomPlayers()) {
            if (player.UserId == _hostId && !player.Nickname.empty()) {
                return player.Nickname;
            }
        }
    }
    PartyPreviousPlayerData cached;
    if (const auto party = ServiceController::TryGet<PartyModeService>();
        party && party->TryGetCachedPreviousPlayerData(_hostId, cached) && !cached.DisplayName.empty()) {
        return cached.DisplayName;
    }
    return _hostId;
}

void FriendsToInviteDataProvider::AddPartyMemberIfPresent(const std::string& userId) {
    const auto party = ServiceController::TryGet<PartyModeService>();
    // The party lists are checked here as well, because the host id comes in on its own and may
    // belong to neither. Empty and repeated ids are dropped without a word.
    if (userId.empty() || !party ||
        std::ranges::any_of(_partyMembers, [&](const Friend& member) { return IdOf(member) == userId; }) ||
        (!Contains(party->PlayersInParty(), userId) && !Contains(party->ExpectedReturningPlayers(), userId))) {
        return;
    }
    const auto friends = ServiceController::TryGet<FriendsService>();
    // Being known to the friends service is not enough: an entry with another status, such as
    // NotFriend, goes on to the steps below.
    if (const Friend* known = friends ? friends->GetFriend(userId) : nullptr;
        known && known->Status == FriendStatus::Friend) {
        _partyMembers.push_back(*known);
        return;
    }
    if (userId == _localUserId) {
        const auto players = ServiceController::TryGet<NakamaPlayerService>();
        // Without the player service the profile starts blank; its id then differs from the
        // party's, and the branch below fills in the id and the name.
        Backend::PlayerData self = players ? players->GetPlayerData() : Backend::PlayerData{};
        // Offline the profile was never read from a server: the row takes the party's id, and the name that the
        // player chose.
        if (self.Id != userId) {
            self.Id = userId;
            self.DisplayName = PlayerDataModel::Instance().NameShownToThemselves();
        }
        // The avatar being worn replaces the one in the profile, whichever way the name was found.
        if (players) {
            self.AvatarId = players->WornAvatarId();
        }
        _partyMembers.push_back({.Player = std::move(self), .Status = FriendStatus::Friend});
        return;
    }
    _partyMembers.push_back(CreatePlaceholderFriend(userId));
}

Friend FriendsToInviteDataProvider::CreatePlaceholderFriend(const std::string& userId) {
    // Nameless until the room or the party's memory names the member: a raw user id is no name to show.
    Backend::PlayerData player{.Id = userId, .DisplayName = std::string()};
    // Written as JSON, so that a room's property cannot break out of its text.
    const auto avatarOf = [](const std::string& skin, const std::string& outfit) {
        return SkinInfo::ToJson(skin, outfit.empty() ? "default" : outfit);
    };
    if (const auto rooms = ServiceController::TryGet<MultiplayerRoomService>(); rooms && rooms->IsInRoom()) {
        // The players are held in a local, so that the search result and the end it is compared
        // with belong to the same list.
        const auto players = rooms->RoomPlayers();
        const auto found = std::ranges::find(players, userId, &RoomPlayer::UserId);
        if (found != players.end()) {
            if (!found->Nickname.empty()) {
                player.DisplayName = found->Nickname;
            }
            if (const auto skin = found->GetString("skin")) {
                player.AvatarId = avatarOf(*skin, found->GetString("outfit").value_or(std::string()));
            }
        }
    }
    PartyPreviousPlayerData cached;
    const auto party = ServiceController::TryGet<PartyModeService>();
    // The party's memory is asked only when the room gave no name, and it fills the avatar only
    // where the room gave none. Reading through DisplayName is valid because it was set to an
    // empty string above, not left without a value.
    if (player.DisplayName->empty() && party && party->TryGetCachedPreviousPlayerData(userId, cached)) {
        if (!cached.DisplayName.empty()) {
            player.DisplayName = cached.DisplayName;
        }
        if (player.AvatarId.empty() && !cached.SkinId.empty()) {
            player.AvatarId = avatarOf(cached.SkinId, cached.OutfitId);
        }
    }
    // The entry is marked as a friend though nothing here has checked that, so the status of a
    // party member is no proof of friendship.
    return {.Player = std::move(player), .CreatedAtUnix = 0, .Status = FriendStatus::Friend};
}

void FriendsToInviteDataProvider::SortByPlayHistory(std::vector<Friend>& list) {
    // Fewer than two entries need no order, and returning here spares loading the history.
    if (list.size() < 2) {
        return;
    }
    const std::map<std::string, int> played = FriendPlayHistory::Load();
    const auto countOf = [&](const Friend& entry) {
        const auto found = played.find(IdOf(entry));
        return found == played.end() ? 0 : found->second;
    };
    // Those played with most come first, and a person without history counts as 0. The sort is
    // stable, so equal counts keep the service's order: A with 0, B with 3 and C with 0 become B,
    // A, C.
    std::ranges::stable_sort(list, [&](const Friend& a, const Friend& b) { return countOf(a) > countOf(b); });
}

} // namespace Corvel
