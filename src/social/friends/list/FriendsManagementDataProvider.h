#pragma once

#include "core/services/CachedService.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "social/friends/FriendsCache.h"
#include "social/friends/list/FriendsListFriendItem.h"

#include <functional>
#include <string>

namespace Corvel {

class FriendsService;
class SuggestedFriendsService;

/// What the friends list shows when the player manages friends: requests, online friends, offline friends, and
/// suggested players. A section without people has no heading either.
class FriendsManagementDataProvider final : public IListSource {
public:
    static constexpr float NormalCellSize = 162.f;
    static constexpr float TitleCellSize = 75.f;

    explicit FriendsManagementDataProvider(std::function<void(const std::string&)> onAddFriendPressed);

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    Component& GetCellView(RecyclingList& list, int dataIndex) override;

    int PendingRequestsCellCount() const;
    int OnlineFriendsCellCount() const;
    int OfflineFriendsCellCount() const;
    int SuggestedFriendsCellCount() const;
    int SuggestedSectionStartIndex() const;
    int TotalCellCount() const;

private:
    Component& PersonRow(RecyclingList& list, FriendsListItemType type, const Friend& entry) const;
    Component& PendingRequestRow(RecyclingList& list, int person);
    Component& SuggestionRow(RecyclingList& list, int suggestion);

    CachedService<FriendsService> _friendsService;
    CachedService<SuggestedFriendsService> _suggestedFriends;
    std::function<void(const std::string&)> _onAddFriendPressed;
};

/// What the friends list shows when the player fills a party: the party, host first, then the friends who can still
/// be invited.
class FriendsToInviteDataProvider final : public IListSource {
public:
    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    Component& GetCellView(RecyclingList& list, int dataIndex) override;

    void RebuildLists();
    const std::vector<Friend>& PartyMembers() const { return _partyMembers; }
    int FriendsCount() const { return static_cast<int>(_onlineFriends.size() + _offlineFriends.size()); }

    static Friend CreatePlaceholderFriend(const std::string& userId);

private:
    void AddPartyMemberIfPresent(const std::string& userId);
    std::string ResolveHostName() const;
    static void SortByPlayHistory(std::vector<Friend>& list);

    std::vector<Friend> _partyMembers;
    std::vector<Friend> _onlineFriends;
    std::vector<Friend> _offlineFriends;
    std::string _hostName;
    std::string _hostId;
    std::string _localUserId;
    bool _localUserIsHost = false;
};

} // namespace Corvel
