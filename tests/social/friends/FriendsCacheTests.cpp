/*
 * Exercises the friend list from the raw server list to what is reported about it. FriendsCache
 * compares each list with the one before and sorts friends into lists. The presence tracker and
 * the push permission cache work on a map of friends and remember what they saw last, and the
 * analytics reporter names sources and counts pending requests. Several tests therefore depend on
 * the order of their calls, since a first call sets the state that the next is compared with.
 * Storage outlives the single objects, which is how reloading is tested.
 */
#include "appservices/TrackedEvents.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "social/friends/FriendsAnalyticsReporter.h"
#include "social/friends/FriendsCache.h"
#include "social/friends/FriendsPresenceTracker.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {
namespace {

using Backend::PresenceStatus;
using enum FriendCacheChangeKind;

/// Seconds of activity count from long ago, so that nobody is still in the grace of having just gone quiet.
Friend Entry(std::string id, FriendStatus status, int lastActive = 0, std::string avatarUrl = {}) {
    // A lastActive of 30 means 999,970 seconds ago, so larger values are more recent and all of
    // them are far beyond the two minutes of grace.
    constexpr int LongAgo = 1'000'000;
    Backend::PlayerData player{.Id = id, .DisplayName = id};
    player.AvatarUrl = std::move(avatarUrl);
    player.LastActiveUnix = static_cast<int>(TrustedTime::Timestamp()) - LongAgo + lastActive;
    return {.Player = std::move(player), .CreatedAtUnix = 0, .Status = status};
}

// The entry is taken by value, so a caller's own friend stays without presence.
Friend WithPresence(Friend entry, PresenceStatus status, Backend::PresenceMetadata metadata = {}) {
    entry.Player->Presence = Backend::PlayerPresence{status, std::move(metadata)};
    return entry;
}

std::vector<std::string> Ids(const std::vector<Friend>& list) {
    std::vector<std::string> ids;
    for (const Friend& entry : list) {
        // The order of the list is kept, because the sorting tests compare it.
        ids.push_back(IdOf(entry));
    }
    return ids;
}

std::vector<FriendCacheChangeKind> Kinds(const FriendsCacheUpdateResult& result) {
    std::vector<FriendCacheChangeKind> kinds;
    for (const FriendCacheChange& change : result.Changes) {
        kinds.push_back(change.Kind);
    }
    return kinds;
}

using FriendsCacheTest = EngineTest;

TEST_F(FriendsCacheTest, TheFirstListInitialisesAndLaterListsReportWhatChanged) {
    FriendsCache cache;
    const std::vector<Friend> first{Entry("a", FriendStatus::Friend), Entry("b", FriendStatus::OutgoingRequest),
                                    Entry("c", FriendStatus::IncomingRequest)};
    const auto& init = cache.UpdateFriends(first);
    EXPECT_TRUE(init.WasFirstInit);
    // The first list counts as a change but names none, so an empty Changes does not mean that
    // nothing happened.
    EXPECT_TRUE(init.AnyChange);
    EXPECT_TRUE(init.Changes.empty());
    // The same list again is no change at all.
    EXPECT_FALSE(cache.UpdateFriends(first).AnyChange);

    // b turns into a friend without a source and keeps the one it was sent with; a changes its avatar; c goes.
    std::vector<Friend> second{Entry("a", FriendStatus::Friend, 0, "new.png"), Entry("b", FriendStatus::Friend),
                               Entry("d", FriendStatus::IncomingRequest)};
    FriendsCache sourced;
    std::vector<Friend> withSource = first;
    // Only the first list gives b a source. The second has none, so the value read back below can
    // only have been carried over.
    withSource[1].Metadata = {{"source", "suggested_friends"}};
    sourced.UpdateFriends(withSource);
    const auto& result = sourced.UpdateFriends(second);
    // Changes follow the new list (a, b, d), and what is gone from it comes last (c).
    EXPECT_THAT(Kinds(result), testing::ElementsAre(ProfileChanged, StatusChanged, Added, Removed));
    EXPECT_EQ(result.Changes[1].PreviousStatus, FriendStatus::OutgoingRequest);
    EXPECT_EQ(RequestSourceOf(sourced.TryGetFriend("b")->Metadata), "suggested_friends");
    // A removed friend is no longer in the new list, so the change itself has to carry the entry
    // and its last status.
    EXPECT_EQ(IdOf(result.Changes[3].Entry), "c");
    EXPECT_EQ(result.Changes[3].PreviousStatus, FriendStatus::IncomingRequest);
}

TEST_F(FriendsCacheTest, AStatusAndAvatarChangeAreBothListedInThatOrder) {
    FriendsCache cache;
    cache.UpdateFriends({Entry("a", FriendStatus::OutgoingRequest)});
    // One entry can yield two changes, so the number of changes is not the number of friends
    // touched.
    EXPECT_THAT(Kinds(cache.UpdateFriends({Entry("a", FriendStatus::Friend, 0, "x.png")})),
                testing::ElementsAre(StatusChanged, ProfileChanged));
}

TEST_F(FriendsCacheTest, OfflineFriendsComeLatestFirstThenById) {
    FriendsCache cache;
    // a and b tie at 30 and fall back to their ids, c follows at 10 and "on" at 0. Without
    // presence, "on" counts as offline here despite its id.
    cache.UpdateFriends({Entry("c", FriendStatus::Friend, 10), Entry("b", FriendStatus::Friend, 30),
                         Entry("a", FriendStatus::Friend, 30), Entry("on", FriendStatus::Friend),
                         Entry("in", FriendStatus::IncomingRequest), Entry("out", FriendStatus::OutgoingRequest)});
    // Setting the status of an unknown id adds nobody: the count of friends below stays at four.
    cache.SetFriendStatus("nobody", FriendStatus::Friend);
    FriendsCache online;
    online.UpdateFriends({WithPresence(Entry("on", FriendStatus::Friend), PresenceStatus::Online)});
    online.SortFriendLists();
    cache.SortFriendLists();
    EXPECT_THAT(Ids(cache.OfflineFriends()), testing::ElementsAre("a", "b", "c", "on"));
    EXPECT_THAT(Ids(online.OnlineFriends()), testing::ElementsAre("on"));
    EXPECT_THAT(Ids(cache.IncomingRequests()), testing::ElementsAre("in"));
    // Incoming and outgoing requests are counted together, and neither counts as a friend.
    EXPECT_EQ(cache.TotalRequestsCount(), 2);
    EXPECT_EQ(cache.TotalFriendsCount(), 4);
}

TEST_F(FriendsCacheTest, AnOutgoingRequestExpiresOnlyPastItsLifetime) {
    constexpr int Ttl = 172800;
    FriendsCache cache;
    // Only a can expire. b was created at 0 and is older still, but it is a friend and no request.
    Friend request = Entry("a", FriendStatus::OutgoingRequest);
    request.CreatedAtUnix = 1000;
    cache.UpdateFriends({request, Entry("b", FriendStatus::Friend)});
    std::vector<std::string> expired;
    // At 173,800 the request is exactly 172,800 seconds old and stays. One second later it is past
    // its lifetime and is collected.
    EXPECT_FALSE(cache.CollectExpiredOutgoingRequestIds(1000 + Ttl, Ttl, expired));
    EXPECT_TRUE(cache.CollectExpiredOutgoingRequestIds(1001 + Ttl, Ttl, expired));
    EXPECT_THAT(expired, testing::ElementsAre("a"));
    // Collecting only names the ids, so the request is still there to be removed. A second removal
    // finds nothing and says so.
    EXPECT_TRUE(cache.RemoveFriend("a"));
    EXPECT_FALSE(cache.RemoveFriend("a"));
}

TEST_F(FriendsCacheTest, PresenceTransitionsSkipTheFirstSighting) {
    using enum FriendPresenceTransitionKind;
    // Builds a map with the single friend "a". An empty room leaves the key out instead of storing
    // an empty value.
    const auto status = [](PresenceStatus presence, std::string room = {}) {
        Backend::PresenceMetadata metadata;
        if (!room.empty()) {
            metadata["room"] = room;
        }
        FriendsMap map;
        map.insert_or_assign("a", WithPresence(Entry("a", FriendStatus::Friend), presence, metadata));
        return map;
    };
    struct Case {
        FriendsMap Before;
        FriendsMap After;
        std::vector<FriendPresenceTransitionKind> Expected;
    };
    // A new room is a change even when the status stays the same. Leaving a game by going offline
    // gives WentOffline alone, although the room goes too.
    const std::vector<Case> cases{
        {status(PresenceStatus::Online), status(PresenceStatus::InLobby, "r"), {SubStateChanged}},
        {status(PresenceStatus::Online, "r1"), status(PresenceStatus::Online, "r2"), {SubStateChanged}},
        {status(PresenceStatus::InGame, "r"), status(PresenceStatus::Offline), {WentOffline}},
        {status(PresenceStatus::Offline), status(PresenceStatus::Online), {CameOnline}},
        {status(PresenceStatus::Online), status(PresenceStatus::Online), {}},
    };
    for (const Case& each : cases) {
        // A tracker for each case, so that no case is compared with the friend left by the one
        // before.
        FriendsPresenceTracker tracker;
        // The first report only sets what later ones are compared with, so a friend who is already
        // online is not announced.
        EXPECT_TRUE(tracker.ReportOnlineTransitions(each.Before).empty());
        std::vector<FriendPresenceTransitionKind> kinds;
        for (const auto& transition : tracker.ReportOnlineTransitions(each.After)) {
            kinds.push_back(transition.Kind);
        }
        EXPECT_EQ(kinds, each.Expected);
    }
}

TEST_F(FriendsCacheTest, PushPermissionsAreRememberedForFriendsOnly) {
    VandorStorage::Initialize();
    const auto friendWithPush = [](std::string id, const char* push) {
        return WithPresence(Entry(std::move(id), FriendStatus::Friend), PresenceStatus::Online, {{"push", push}});
    };
    FriendsMap friends;
    // A stated permission other than "granted" marks a friend as unreachable, here "unknown". c
    // has no presence, which says nothing about its permission, so it is not marked.
    friends.insert_or_assign("a", friendWithPush("a", "unknown"));
    friends.insert_or_assign("b", friendWithPush("b", "granted"));
    friends.insert_or_assign("c", Entry("c", FriendStatus::Friend));
    FriendsPushPermissionCache cache;
    cache.Update(friends);
    EXPECT_TRUE(cache.IsKnownUnreachable("a"));
    EXPECT_FALSE(cache.IsKnownUnreachable("b"));
    EXPECT_FALSE(cache.IsKnownUnreachable("c"));

    // A second object sees the same answer, so Update has already written to storage and needs no
    // separate save.
    FriendsPushPermissionCache reloaded;
    reloaded.Load();
    EXPECT_TRUE(reloaded.IsKnownUnreachable("a"));
    friends.erase("a");
    // An update also forgets those who are no longer friends, both in memory and in the stored
    // text.
    reloaded.Update(friends);
    EXPECT_FALSE(reloaded.IsKnownUnreachable("a"));
    EXPECT_EQ(VandorStorage::GetString(FriendsPushPermissionCache::StorageKey).find("\"a\""), std::string::npos);

    VandorStorage::SetString(FriendsPushPermissionCache::StorageKey, "{not json");
    FriendsPushPermissionCache corrupt;
    // Broken text leaves the cache empty and must not be logged as an error, since this test takes
    // none.
    corrupt.Load();
    EXPECT_FALSE(corrupt.IsKnownUnreachable("b"));
}

TEST_F(FriendsCacheTest, AFriendshipReportsWhichWayItCameAndFromWhere) {
    FriendsAnalyticsReporter reporter;
    const Friend plain = Entry("a", FriendStatus::Friend);
    // Saved by id, apart from the friend, for the case where the friend's own metadata has no
    // source.
    reporter.SaveRequestSource("a", {{"source", "suggested_friends"}});
    EXPECT_EQ(reporter.BuildFriendAddedSource(plain, FriendStatus::OutgoingRequest), "outgoing:suggested_friends");
    // With no earlier request the friendship counts as incoming by an invite link, and the source
    // saved for "a" is not used.
    EXPECT_EQ(reporter.BuildFriendAddedSource(plain, std::nullopt), "incoming:invite_link_auto");
    Friend matched = plain;
    matched.Metadata = {{"source", "matched_friends"}};
    // A source in the friend's own metadata is the one reported.
    EXPECT_EQ(reporter.BuildFriendAddedSource(matched, FriendStatus::IncomingRequest), "incoming:matched_friends");
    // Missing metadata and metadata without a source are treated alike.
    EXPECT_EQ(FriendsAnalyticsReporter::ResolveRequestSource(nullptr), "unknown");
    EXPECT_EQ(FriendsAnalyticsReporter::ResolveRequestSource(&plain.Metadata), "unknown");
}

TEST_F(FriendsCacheTest, PendingCountsAreReportedOnceTheyHaveHeldForTwoRuns) {
    VandorStorage::Initialize();
    const TrackedEvents tracked;
    const auto run = [](int incoming) {
        FriendsMap friends;
        for (int at = 0; at < incoming; ++at) {
            friends.insert_or_assign(std::to_string(at), Entry(std::to_string(at), FriendStatus::IncomingRequest));
        }
        // Each run has a reporter of its own, so the count that is being held must be kept outside
        // of it.
        FriendsAnalyticsReporter().TrackPendingRequests(friends);
    };
    // The two zeros report nothing, the three twos report once, and the two threes report once.
    for (const int incoming : {0, 0, 2, 2, 2, 3, 3}) {
        run(incoming);
    }
    std::vector<std::string> reports;
    for (const std::string& line : TrackedEvents::Lines()) {
        if (line.starts_with("mp_pending_friend_requests_count ")) {
            // This is where the number starts. If no space follows it, find gives npos and substr
            // runs to the end of the line.
            const std::size_t count = line.find("incoming_count=") + std::string_view("incoming_count=").size();
            reports.push_back(line.substr(count, line.find(' ', count) - count));
        }
    }
    EXPECT_THAT(reports, testing::ElementsAre("2", "3"));
}

} // namespace
} // namespace Corvel
