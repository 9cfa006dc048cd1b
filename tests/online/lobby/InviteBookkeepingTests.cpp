/*
 * Checks the bookkeeping around party invitations: the cache that turns backend snapshots into
 * events, the cooldown for inviting offline friends, and the comparison of game versions between
 * peers. RoomInvitesCache compares each snapshot with the one applied before it, so most tests
 * apply a starting snapshot and then judge the difference. The cooldowns read their time from a
 * registered clock that the tests move by hand and keep their state as JSON in VandorStorage. The
 * version checker runs without a backend, which leaves it with only local rules to decide by.
 */
#include "core/services/AbstractChildServiceController.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "engine/async/Cancellation.h"
#include "engine/scene/Node.h"
#include "online/lobby/invites/OfflineInviteCooldown.h"
#include "online/lobby/invites/PeerVersionCompatibilityChecker.h"
#include "online/lobby/invites/RoomInvitesCache.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Corvel {
namespace {

using Backend::InvitationStatus;

Backend::PlayerData Player(std::string id) {
    return {.Id = std::move(id)};
}

// An invitation lives twenty seconds from its creation, so the default one runs from 100 to 120.
// Changing only the creation time makes the same room and inviter count as a new invitation.
Backend::RoomInvitesIncomingInvite Incoming(std::string room, std::string inviter, InvitationStatus status,
                                            std::int64_t created = 100) {
    Backend::RoomInvitesIncomingInvite invite;
    invite.RoomId = std::move(room);
    invite.Inviter = Player(std::move(inviter));
    invite.Status = status;
    invite.CreatedUnix = created;
    invite.ExpiresUnix = created + 20;
    return invite;
}

// Sets no times; a test about expiry fills in ExpiresUnix itself.
Backend::RoomInvitesOutgoingInvite Outgoing(std::string room, std::string invitee, InvitationStatus status) {
    Backend::RoomInvitesOutgoingInvite invite;
    invite.RoomId = std::move(room);
    invite.Invitee = Player(std::move(invitee));
    invite.Status = status;
    return invite;
}

// Creation is fixed at 100 and only the end varies, because the end decides how long an ignored
// request stays ignored.
Backend::RoomInvitesOutgoingJoinRequest Asked(std::string room, std::string host, InvitationStatus status,
                                              std::int64_t expires = 1000) {
    Backend::RoomInvitesOutgoingJoinRequest request;
    request.RoomId = std::move(room);
    request.Friend = Player(std::move(host));
    request.Status = status;
    request.CreatedUnix = 100;
    request.ExpiresUnix = expires;
    return request;
}

// Keeps the order of the entries, so ElementsAre checks the order of the report as well as its
// content.
template <class Entry>
std::vector<std::string> Rooms(const std::vector<Entry>& entries) {
    std::vector<std::string> rooms;
    for (const Entry& entry : entries) {
        rooms.push_back(entry.RoomId);
    }
    return rooms;
}

using RoomInvitesCacheTest = EngineTest;

TEST_F(RoomInvitesCacheTest, NewPendingInvitationsAreReportedOnceAndARecreatedOneAgain) {
    RoomInvitesCache cache;
    Backend::RoomInvitesSnapshot snapshot;
    snapshot.IncomingInvitations = {Incoming("r1", "a", InvitationStatus::Pending),
                                    Incoming("r2", "b", InvitationStatus::Accepted),
                                    Incoming("r3", "c", InvitationStatus::Pending)};
    const auto& first = cache.Apply(snapshot, 0);
    EXPECT_TRUE(first.AnyChange);
    // r2 arrives already accepted, so there is nothing left to announce.
    EXPECT_THAT(Rooms(first.ReceivedInvites), testing::ElementsAre("r1", "r3"));

    const auto& again = cache.Apply(snapshot, 0);
    EXPECT_FALSE(again.AnyChange);
    EXPECT_TRUE(again.ReceivedInvites.empty());

    // The backend made r1 anew; r3 went, which changes the count and nothing else.
    snapshot.IncomingInvitations = {Incoming("r1", "a", InvitationStatus::Pending, 200),
                                    Incoming("r2", "b", InvitationStatus::Accepted)};
    const auto& recreated = cache.Apply(snapshot, 0);
    EXPECT_TRUE(recreated.AnyChange);
    // r1 has the same room, inviter and status as before; only its creation time, 200 instead of
    // 100, marks it as new.
    EXPECT_THAT(Rooms(recreated.ReceivedInvites), testing::ElementsAre("r1"));
}

TEST_F(RoomInvitesCacheTest, AnsweredInvitationsAreSortedByTheirNewStatus) {
    RoomInvitesCache cache;
    Backend::RoomInvitesSnapshot snapshot;
    snapshot.OutgoingInvitations = {Outgoing("r", "a", InvitationStatus::Pending),
                                    Outgoing("r", "b", InvitationStatus::Pending),
                                    Outgoing("r", "c", InvitationStatus::Pending)};
    // The first snapshot is the baseline: an answer is recognised by its change from pending.
    cache.Apply(snapshot, 0);
    snapshot.OutgoingInvitations = {
        Outgoing("r", "a", InvitationStatus::Accepted), Outgoing("r", "b", InvitationStatus::Rejected),
        Outgoing("r", "c", InvitationStatus::Canceled), Outgoing("r", "d", InvitationStatus::Accepted)};
    const auto& update = cache.Apply(snapshot, 0);
    EXPECT_TRUE(update.AnyChange);
    // d is accepted too, but was never seen pending, so it is not reported. c was canceled, which
    // is neither an acceptance nor a rejection by the friend.
    ASSERT_EQ(update.AcceptedByFriend.size(), 1u);
    EXPECT_EQ(update.AcceptedByFriend[0].Invitee->Id, "a");
    ASSERT_EQ(update.RejectedByFriend.size(), 1u);
    EXPECT_EQ(update.RejectedByFriend[0].Invitee->Id, "b");
}

TEST_F(RoomInvitesCacheTest, APendingInvitationThatTheBackendLetGoAtItsEndHasLapsed) {
    RoomInvitesCache cache;
    Backend::RoomInvitesSnapshot snapshot;
    // Each lives from 100 to 120; d's is withdrawn early, and b invites again into another room.
    snapshot.IncomingInvitations = {Incoming("r1", "a", InvitationStatus::Pending),
                                    Incoming("r2", "b", InvitationStatus::Pending),
                                    Incoming("r3", "c", InvitationStatus::Accepted)};
    auto outgoing = Outgoing("r", "d", InvitationStatus::Pending);
    outgoing.ExpiresUnix = 120;
    auto other = Outgoing("r", "e", InvitationStatus::Pending);
    other.ExpiresUnix = 120;
    snapshot.OutgoingInvitations = {outgoing, other};
    cache.Apply(snapshot, 100);

    // b's new invitation is created at 110 and therefore ends at 130, while r1, r2 and r3 have
    // left the snapshot.
    snapshot.IncomingInvitations = {Incoming("r4", "b", InvitationStatus::Pending, 110)};
    snapshot.OutgoingInvitations = {other};
    const auto& early = cache.Apply(snapshot, 110);
    EXPECT_TRUE(early.LapsedInvites.empty()) << "gone ten seconds before its end: withdrawn, or answered elsewhere";
    EXPECT_TRUE(early.LapsedOutgoingInvites.empty());

    cache.Apply(snapshot, 110);
    snapshot.IncomingInvitations = {};
    snapshot.OutgoingInvitations = {};
    // A clock a little behind the backend's sees the end a moment early.
    const auto& ended = cache.Apply(snapshot, 117);
    EXPECT_THAT(Rooms(ended.LapsedOutgoingInvites), testing::ElementsAre("r"));
    EXPECT_TRUE(ended.LapsedInvites.empty()) << "r4 lives until 130";
    // r4 already left the snapshot at 117, thirteen seconds before its end. At 131 there is no
    // disappearance left to report, although its time has passed.
    EXPECT_THAT(Rooms(cache.Apply(snapshot, 131).LapsedInvites), testing::IsEmpty()) << "reported once";
}

TEST_F(RoomInvitesCacheTest, AnAcceptedJoinRequestIsReportedOnceUntilTheOthersExpire) {
    RoomInvitesCache cache;
    Backend::RoomInvitesSnapshot snapshot;
    snapshot.OutgoingJoinRequests = {Asked("r1", "h1", InvitationStatus::Pending),
                                     Asked("r2", "h2", InvitationStatus::Pending, 500),
                                     Asked("r3", "h3", InvitationStatus::Pending)};
    cache.Apply(snapshot, 0);
    snapshot.OutgoingJoinRequests = {Asked("r1", "h1", InvitationStatus::Accepted),
                                     Asked("r2", "h2", InvitationStatus::Accepted, 500),
                                     Asked("r3", "h3", InvitationStatus::RoomFull)};
    const auto& update = cache.Apply(snapshot, 0);
    ASSERT_TRUE(update.AcceptedJoinRequest);
    // r1 and r2 are accepted in the same snapshot, but just one acceptance can be reported, and
    // here it is the first in the list.
    EXPECT_EQ(update.AcceptedJoinRequest->RoomId, "r1");
    // A full room counts as a rejection.
    EXPECT_THAT(Rooms(update.RejectedJoinRequests), testing::ElementsAre("r3"));

    // The same requests, pending and accepted again: those outgoing at the acceptance stay ignored.
    snapshot.OutgoingJoinRequests = {Asked("r2", "h2", InvitationStatus::Pending, 500)};
    // Going back to pending first gives the next snapshot a real change to accepted, so only the
    // ignore rule can silence it.
    cache.Apply(snapshot, 0);
    snapshot.OutgoingJoinRequests = {Asked("r2", "h2", InvitationStatus::Accepted, 500)};
    EXPECT_FALSE(cache.Apply(snapshot, 0).AcceptedJoinRequest);
    // Once r2's time is past, its acceptance counts again.
    snapshot.OutgoingJoinRequests = {Asked("r2", "h2", InvitationStatus::Pending, 500)};
    // r2 ends at 500, so applying at 600 lifts the rule. The request is otherwise the same as the
    // one ignored above.
    cache.Apply(snapshot, 600);
    snapshot.OutgoingJoinRequests = {Asked("r2", "h2", InvitationStatus::Accepted, 500)};
    EXPECT_TRUE(cache.Apply(snapshot, 600).AcceptedJoinRequest);
}

/// A clock that moves when told.
class SteppedClock final : public Object, public ITimeController {
public:
    // Local time equals UTC, which keeps the results independent of the machine's time zone.
    DateTime LocalNow() override { return UtcNow(); }
    DateTime UtcNow() override { return DateTime::FromUnixSeconds(Now); }
    bool IsSynced() const override { return true; }
    bool IsUnavailable() const override { return false; }
    void StartSync() override {}
    void StopSync() override {}

    // The current time in Unix seconds. Tests assign it directly, and nothing else advances it.
    std::int64_t Now = 1000;
};

/// Answers the lookups of the game's clock with the stepped one.
class SteppedClockProvider final : public Object, public IServiceProvider {
public:
    // Shares ownership of the clock with the fixture, so a test that changes Now changes what
    // every lookup sees.
    explicit SteppedClockProvider(Ref<SteppedClock> clock) : _clock(std::move(clock)) {}
    void OnServiceInitialize() override {}
    // The service is bound under the interface, since that is the type callers look up, not
    // SteppedClock.
    std::type_index BindingType() const override { return typeid(ITimeController); }
    bool IsLazy() const override { return false; }
    // Hands out the one clock on each call; _clock keeps it alive behind the handle.
    Handle<IService> Get() override { return Handle<IService>(_clock.Get()); }

private:
    Ref<SteppedClock> _clock;
};

// Gives each cooldown test an empty store and a scene service controller in which the stepped
// clock stands for the real one.
class OfflineInviteCooldownTest : public EngineTest {
protected:
    OfflineInviteCooldownTest() {
        VandorStorage::Initialize();
        // Cooldowns outlive the objects that wrote them, so a leftover entry would otherwise reach
        // the next test.
        VandorStorage::DeleteKey(OfflineInviteCooldown::StorageKey);
        _services = Node::Create("Services");
        _services->Add<SceneServiceController>(ServiceControllerIds::SceneMain, /*autoInitialize=*/true);
        ServiceController::Register(MakeRef<SteppedClockProvider>(_clock));
    }
    // Takes the service controller down with its node at once, so it does not linger into the next
    // test.
    ~OfflineInviteCooldownTest() override { DestroyImmediate(Handle<Object>(_services)); }

    // Reads the raw text, because the tests pin the stored format and not just the answers.
    static std::string Stored() { return VandorStorage::GetString(OfflineInviteCooldown::StorageKey); }

    Handle<Node> _services;
    // Its initializer runs before the constructor body, so the clock exists by the time it is
    // registered there.
    Ref<SteppedClock> _clock = MakeRef<SteppedClock>();
};

TEST_F(OfflineInviteCooldownTest, ACooldownEndsOnItsLastSecondAndOutlivesARestart) {
    OfflineInviteCooldown cooldowns;
    cooldowns.StartCooldown("a");
    // A cooldown is stored as its end in Unix seconds: started at 1000, it lasts 3600 and ends at
    // 4600.
    EXPECT_EQ(Stored(), R"({"a":4600})");
    _clock->Now = 4599;
    // A new object has only the store to go by, which stands for a restart of the game. At 4599
    // one second is still left.
    EXPECT_TRUE(OfflineInviteCooldown().IsOnCooldown("a"));
    _clock->Now = 4600;
    // The end itself is no longer part of the cooldown.
    EXPECT_FALSE(cooldowns.IsOnCooldown("a"));
    // A later start prunes the ended one from what is stored.
    cooldowns.StartCooldown("b");
    // b starts at 4600, so it ends at 4600 + 3600 = 8200.
    EXPECT_EQ(Stored(), R"({"b":8200})");
}

TEST_F(OfflineInviteCooldownTest, ClearingWritesOnlyWhenThereWasSomethingToClear) {
    OfflineInviteCooldown cooldowns;
    EXPECT_FALSE(cooldowns.ClearCooldown("nobody"));
    // Clearing an unknown friend must not even create the key.
    EXPECT_FALSE(VandorStorage::HasKey(OfflineInviteCooldown::StorageKey));
    cooldowns.StartCooldown("a");
    cooldowns.StartCooldown("b");
    EXPECT_TRUE(cooldowns.ClearCooldown("a"));
    EXPECT_EQ(Stored(), R"({"b":4600})");
    cooldowns.ClearAllCooldowns();
    // Clearing everything stores an empty object and keeps the key.
    EXPECT_EQ(Stored(), "{}");
}

TEST_F(OfflineInviteCooldownTest, AnUnreadableStoreIsDiscardedWithAWarning) {
    VandorStorage::SetString(OfflineInviteCooldown::StorageKey, "not json");
    OfflineInviteCooldown cooldowns;
    // The warning is already there after construction, so the store is read in the constructor and
    // not at the first question.
    EXPECT_TRUE(WasLogged("[RoomInvites] Discarding malformed offline invite cooldowns: "));
    EXPECT_FALSE(cooldowns.IsOnCooldown("a"));
    cooldowns.StartCooldown("a");
    // The next start replaces the unreadable text with valid JSON.
    EXPECT_EQ(Stored(), R"({"a":4600})");
    // "null" parses as JSON but is not an object, so it yields no entries.
    EXPECT_TRUE(OfflineInviteCooldownUtils::Deserialize("null").empty());
    EXPECT_EQ(OfflineInviteCooldownUtils::Deserialize(R"({"x":5,"y":7})").at("y"), 7);
}

// Builds checkers in a game without a backend and takes the errors that this logs.
class PeerVersionTest : public EngineTest {
protected:
    PeerVersionTest() {
        // Without a backend the checker says so once, as it would in a game without one.
        TakeError("Failed to get Nakama users service");
        TakeError("Failed to get Nakama custom features service");
    }

    Ref<PeerVersionCompatibilityChecker> Checker(std::string_view local = "1.2.3") {
        // The token belongs to the fixture's _lifetime, so the checker's work is tied to the
        // length of the test.
        auto checker = MakeRef<PeerVersionCompatibilityChecker>(600.f, _lifetime.Token(), local);
        // The results are not checked, because a later checker may log nothing when the error was
        // already reported once.
        TakeError("Failed to get Nakama users service");
        TakeError("Failed to get Nakama custom features service");
        return checker;
    }

    CancellationSource _lifetime;
};

TEST_F(PeerVersionTest, WithoutCompatibilitySettingsOnlyTheSameVersionPlaysAlong) {
    using enum PeerVersionCompatibility;
    const auto checker = Checker();
    // Versions compare part by part as numbers, and a shorter one with equal leading parts is
    // older: 1.2 is behind 1.2.3. An empty or absent version gives Unknown rather than a guess.
    const std::vector<std::pair<std::optional<std::string>, PeerVersionCompatibility>> cases{
        {"1.2.3", Compatible},   {"1.2.4", LocalOutdated}, {"1.2.2", PeerOutdated}, {"", Unknown},
        {std::nullopt, Unknown}, {"1.2", PeerOutdated},    {"999", LocalOutdated},  {"0.0.0", PeerOutdated},
    };
    for (const auto& [peer, expected] : cases) {
        EXPECT_EQ(checker->Evaluate(peer), expected) << peer.value_or("none");
    }
    // An unreadable local version makes every readable peer look older.
    EXPECT_EQ(Checker("dev")->Evaluate("1.2.3"), PeerOutdated);
}

TEST_F(PeerVersionTest, APeerThatNobodyCanAskAboutIsUnknown) {
    const auto checker = Checker();
    const auto result = Await(checker->CheckPeers({"a", "b", "a"}));
    // The repeated "a" is folded into one entry, so three ids give two results.
    EXPECT_EQ(result.size(), 2u);
    EXPECT_EQ(result.at("a"), PeerVersionCompatibility::Unknown);
    EXPECT_EQ(Await(checker->CheckPeer("b", false, false)), PeerVersionCompatibility::Unknown);
}

} // namespace
} // namespace Corvel
