/*
 * Runs a backend server and checks its social features through signed-in test clients: profiles,
 * presence, friendships, invitation links, suggestions, room invitations and leaderboards. A test
 * builds a request as text, sends it with Call or Try, and then looks at what another player's
 * client is told, since most rules here are about who may see or change what. Call gives the
 * decoded answer, while Try gives the status code, for requests that should fail as a whole. Time
 * passes by moving the server's clock with Advance or SetNow, so expiry and tie-breaking are
 * tested to the second. Two tests stop the server and open its SQLite file to plant or count rows.
 */
#include "server/BackendServer.h"
#include "server/ServerTest.h"
#include "server/core/Files.h"
#include "server/support/OtherNetwork.h"
#include "server/support/TestPostgres.h"
#include "wire/account.pb.h"
#include "wire/features.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/profile.pb.h"
#include "wire/room_invites.pb.h"
#include "wire/session.pb.h"

#include <sqlite3.h>

#include <atomic>
#include <deque>
#include <map>
#include <set>
#include <thread>

namespace Corvel::Server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Adds a third player, Cat, and the shared requests to the base fixture, which supplies the
// server, Ann and Bob. In most tests Cat is the stranger against whom a friend's rights are
// compared, so befriending her in the fixture would empty many checks of meaning.
class ServerSocial : public ServerTest {
protected:
    // The request fields are written in protobuf's text form, with fmt placeholders filled in
    // first. The same user_id field serves sending, accepting, rejecting, cancelling and removing,
    // so this one text fits all of these calls.
    static Text User(const BareClient& client) { return Text("user_id:'{}'", client.UserId); }

    // The order matters: there has to be an open request before the other side can accept it. The
    // answers are not checked here, so a failure shows up later, as a missing friend in the test
    // that relied on it.
    static void Befriend(const BareClient& one, const BareClient& other) {
        one.Call(Rpc::SendFriendRequest, User(other));
        other.Call(Rpc::AcceptFriendRequest, User(one));
    }

    // Gives the statuses in the order of the server's list, without saying whom they belong to, so
    // it suits players with few entries. The response is kept in a variable because the loop walks
    // a list that lives inside it.
    static std::vector<Wire::FriendStatus> Statuses(const BareClient& client) {
        const auto response = client.Call(Rpc::GetFriends);
        std::vector<Wire::FriendStatus> statuses;
        for (const auto& entry : response.data().friends()) {
            statuses.push_back(entry.status());
        }
        return statuses;
    }

    // Keeps the order of the list, so that tests can compare a ranking or a suggestion order by
    // user ids alone.
    static std::vector<std::string> Ids(const google::protobuf::RepeatedPtrField<Wire::PlayerData>& players) {
        std::vector<std::string> ids;
        for (const auto& player : players) {
            ids.push_back(player.user_id());
        }
        return ids;
    }

    // Makes a new request at each call, so the answer follows the friendship and the clock at that
    // moment. The unknown id 'nobody' is asked for along with Ann's, and the size of 1 shows that
    // it is left out of the answer rather than failing the call or coming back as an empty
    // profile.
    Wire::PlayerData AnnAsSeenBy(const BareClient& viewer) const {
        const Text request("user_ids:['{}', 'nobody']", _ann.UserId);
        const auto found = viewer.Call(Rpc::GetPlayerProfilesWithFallback, request).player_profiles();
        EXPECT_EQ(found.size(), 1u);
        return found.at(_ann.UserId);
    }

    // Ann is the inviter in all of these. The default room 'r' is the one that Accept names, so an
    // invitation to another room cannot be answered through it. The lifetime of 20 seconds is what
    // the tests' Advance calls are measured against.
    Wire::RoomInvitesSendResult Invite(const BareClient& invitee, std::string_view room = "r") const {
        const Text request("room_id:'{}' invitee_ids:'{}' config<region:'eu' ttl_seconds:20>", room, invitee.UserId);
        return _ann.Call(Rpc::RoomInvitesSend, request).result();
    }

    // True when the server took the answer, false when it found nothing that this player may still
    // accept. Tests use it to ask whether an invitation is alive, but a true result also changes
    // it to accepted.
    bool Accept(const BareClient& invitee) const {
        const Text request("room_id:'r' inviter_id:'{}'", _ann.UserId);
        return invitee.Call(Rpc::RoomInvitesAckInvitation, request).result() ==
               Wire::RoomInvitesAckInvitationResp::Success;
    }

    // Sends a score and returns the boards from the same answer. A score of 0 does not lower a
    // better one, so tests use it as a read. The views text adds the fields that say how many top,
    // ahead and behind players to return.
    static Wire::CorvelLeaderboards Submit(const BareClient& client, int score, std::string_view views = {}) {
        const Text request("instance_id:'party-1' score:{} {}", score, views);
        return client.Call(Rpc::CorvelLeaderboardSync, request).instance_data().leaderboards();
    }

    // Signed in while the fixture is being built, which works because the base class, with its
    // server, is constructed before this member.
    BareClient _cat = SignIn("device-of-cat");
};

/// A name with so many accents on its one letter that they pile up over the lines around it.
std::string StackedMarks(int count) {
    // Two letters and 30 marks make 32 code points, no more than the 32 letters that the profile
    // test has accepted. The refusal of StackedMarks(30) is thus about the marks piled on one
    // letter and not about the plain length.
    std::string name = "Zo";
    for (int mark = 0; mark < count; ++mark) {
        name += "\u0301";
    }
    return name;
}

TEST_F(ServerSocial, AProfileUpdateChangesOnlyItsFieldsAndARefusedOneNothing) {
    using Response = Wire::UpdatePlayerProfileResp;
    // Returns the result that the server puts into a normal answer. Names and country codes are
    // refused this way, whereas bad ids end the whole call with a status code and have to be sent
    // with Try.
    const auto update = [&](const Text& request) { return _ann.Call(Rpc::UpdatePlayerProfile, request).result(); };
    EXPECT_EQ(update(Text("display_name<value:'Änn'> country_code<value:'se'>")), Response::Success);
    // Sends the avatar alone. The name and the country set just before must survive it, which the
    // joined check of all three near the end of the profile part relies on.
    EXPECT_EQ(update(Text("avatar_id<value:'fox'>")), Response::Success);
    // Blank, cut off, too long, or drawn reversed, hidden or as nothing in another player's list.
    for (const auto& name : {std::string(),
                             std::string("  "),
                             std::string("a\\nb"),
                             std::string(33, 'a'),
                             std::string("\u202Eevil"),
                             std::string("ann\u2066"),
                             std::string("\u200B\u200B"),
                             std::string("\u3164"),
                             std::string("\u00A0\u3000"),
                             std::string("a\u00ADb"),
                             std::string("a\u2028b"),
                             std::string("a\u2029"),
                             std::string("ann\U000E0041\U000E0042"),
                             std::string("\u115Fann"),
                             std::string("a\u034Fb"),
                             std::string("a\uFE0F\uFE0F"),
                             std::string("a\U0001D173"),
                             std::string("a\u17B4"),
                             std::string("\u180Bann"),
                             std::string("\u2800 \u3000"),
                             std::string("a\uE000"),
                             StackedMarks(30)}) {
        EXPECT_EQ(update(Text("display_name<value:'{}'> avatar_id<value:'no'>", name)), Response::InvalidDisplayName);
    }
    // The counterpart to the refusals above: two marks on one letter and a heart with one
    // variation selector are ordinary writing and pass, while thirty marks or two selectors in a
    // row do not. A stricter filter would fail here.
    EXPECT_EQ(update(Text("display_name<value:'Zo\u0301\u0308 \u2764\uFE0F'>")), Response::Success);
    // Ids are the game's own: its avatar id is JSON of a skin and an outfit. With a bell, an override or a null in
    // any of them, or an avatar's address of free text, the update is refused as out of range, and changes nothing.
    EXPECT_EQ(update(Text(R"(avatar_id<value:'{{"s":"Skin_Cloud-2","o":null}}'> frame_id<value:'frame.gold'>)"
                          " badge_ids:['badge_1','season:3'] avatar_url<value:'https://a.example/p?id=1&s=%20'>")),
              Response::Success);
    // Four fields times five values make twenty requests. The field text holds its own
    // placeholder, so it is a runtime format string, into which the hostile value is put.
    for (const auto* field :
         {"avatar_id<value:'{}'>", "avatar_url<value:'https://{}'>", "frame_id<value:'{}'>", "badge_ids:['{}']"}) {
        // The doubled backslashes leave the escapes for the protobuf text parser, which turns \a
        // into a bell and \000 into a null. A real null in the C++ literal would end the string
        // early, and the server would get a plain 'x'.
        for (const auto* hostile : {"x\\a", "\u202Ex", "x\\000", "a b", "\u00E9"}) {
            EXPECT_EQ(_ann.Try(Rpc::UpdatePlayerProfile, Text(fmt::runtime(field), hostile)), StatusCode::OutOfRange)
                << field << hostile;
        }
    }
    EXPECT_EQ(update(Text("avatar_id<value:'fox'>")), Response::Success);
    // Exactly 32 letters pass, where 33 were refused above, so this pins the limit from both
    // sides.
    EXPECT_EQ(update(Text("display_name<value:'{}'>", std::string(32, 'z'))), Response::Success);
    EXPECT_EQ(update(Text("display_name<value:'\u0645\u0631\u064A\u0645 \u00C5sa'>")), Response::Success);
    EXPECT_EQ(update(Text("display_name<value:'Änn'>")), Response::Success);
    // The name is fine but the country is not, so the whole update is refused. If the name were
    // stored before the country was checked, Ann would be called 'No' in the check below.
    EXPECT_EQ(update(Text("display_name<value:'No'> country_code<value:'swe'>")), Response::InvalidCountryCode);
    // The width pads an empty string to 2000 spaces, a short way to write an overlong value.
    EXPECT_EQ(_ann.Try(Rpc::UpdatePlayerProfile, Text("avatar_id<value:'{:2000}'>", "")), StatusCode::OutOfRange);

    const auto ann = AnnAsSeenBy(_bob);
    // Joins the name 'Änn', the country 'se' and the avatar 'fox' to compare them at once. They
    // come from three different updates, and the two refused just before must have left no trace.
    EXPECT_EQ(ann.display_name() + ann.country_code() + ann.avatar_id(), "Ännsefox");

    // A party checks the versions of friends only.
    _ann.Call(Rpc::OnSessionInit, Text("version:'1.2.3'"));
    // Asks for Ann and Cat together. For Bob the count goes from 0 to 1 when he befriends Ann, and
    // Cat, who is still a stranger, stays out of the answer.
    const auto versionsOf = [&](const BareClient& viewer) {
        return viewer.Call(Rpc::GetUserClientVersions, Text("user_ids:['{}','{}']", _ann.UserId, _cat.UserId));
    };
    EXPECT_EQ(versionsOf(_bob).versions_size(), 0);
    Befriend(_ann, _bob);
    EXPECT_EQ(versionsOf(_bob).versions_size(), 1);
    EXPECT_EQ(versionsOf(_bob).versions().at(_ann.UserId), "1.2.3");
    // A player's own version is served too, although nobody is their own friend.
    EXPECT_EQ(versionsOf(_ann).versions().at(_ann.UserId), "1.2.3");
}

/// A name that an earlier server kept before names were checked reaches the others, on a board as anywhere, without
/// what would reverse or hide the text beside it; and of its ids, only those that are ids.
TEST_F(ServerSocial, ANameKeptBeforeNamesWereCheckedReachesTheOthersCleaned) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "It changes the server's SQLite file as an earlier server left it.";
    }
    // Puts Ann on the board while her profile is still in order, so that the board can be read
    // later with the altered name.
    Submit(_ann, 10);
    // The server has to be down while its file is written to, and is started again afterwards so
    // that it reads the altered row.
    _server.Stop();
    Wire::PlayerData profile;
    profile.set_display_name("HOST\u202e\a");
    profile.set_avatar_id("\u202efox");
    profile.add_badge_ids("badge_1");
    // The length 6 is given because the text ends in a null, at which a plain literal would be
    // cut: four letters, the bell and the null.
    profile.add_badge_ids(std::string("bell\a\0", 6));
    const auto bytes = profile.SerializeAsString();
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((_server.DataFolder() / "server.db").c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "UPDATE users SET profile = ? WHERE id = ?", -1, &statement, nullptr);
    // SQLITE_STATIC tells SQLite not to copy the data, so the bytes and the user id must stay
    // alive and unchanged until the statement has been stepped.
    sqlite3_bind_blob(statement, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, _ann.UserId.c_str(), -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    // The statement is finalized before the close, since sqlite3_close refuses to close a
    // connection that still has open statements.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    _server.Start();

    // A name is cleaned and what remains is kept, so 'HOST' survives without the override and the
    // bell. An id is dropped whole instead, because a shortened id could name something else.
    EXPECT_EQ(AnnAsSeenBy(_bob).display_name(), "HOST");
    EXPECT_EQ(AnnAsSeenBy(_bob).avatar_id(), "") << "what is no id goes";
    EXPECT_THAT(AnnAsSeenBy(_bob).badge_ids(), testing::ElementsAre("badge_1"));
    // Bob's 5 is below Ann's 10, so the first of the top players is Ann, with her name as the
    // board gives it out.
    EXPECT_EQ(Submit(_bob, 5, "global_num_scores<max_top_scores:1>").global().top_players(0).display_name(), "HOST");
    EXPECT_EQ(_ann.Call(Rpc::GetPlayerProfile).player_profile().display_name(), "HOST");
}

TEST_F(ServerSocial, PresenceShowsTheRoomToFriendsOnlyAndLapses) {
    // Sends Ann's presence from one installation. The returned status tells whether that
    // installation holds her presence or another one does.
    const auto ping = [&](std::string_view installation) {
        const Text request("status:PresenceInLobby installation_id_mutex:'{}' metadata<key:'room' value:'r'>",
                           installation);
        return _ann.Call(Rpc::PresencePing, request).installation_mutex_status();
    };
    Befriend(_ann, _bob);
    _server.Advance(100);
    EXPECT_EQ(ping("phone"), Wire::InstallationMutexStatusOk);
    // The same player on a second installation is told of a conflict while the first is still
    // present. The answer is still a normal one, and her room stays visible to Bob.
    EXPECT_EQ(ping("desk"), Wire::InstallationMutexStatusConflict);
    EXPECT_EQ(AnnAsSeenBy(_bob).presence().metadata().at("room"), "r");
    // What it says of the player's room and the rest are ids, as the game's are.
    for (const auto* metadata : {"key:'room' value:'r\u202e'", "key:'r\\a' value:'r'", "key:'room' value:'r\\000'"}) {
        // Covers an override in a value, a bell in a key and a null in a value, so both halves of
        // an entry are checked. The request fails as a whole, and the presence from before is
        // still there in the next check.
        const Text request("status:PresenceInLobby metadata<{}>", metadata);
        EXPECT_EQ(_ann.Try(Rpc::PresencePing, request), StatusCode::OutOfRange) << metadata;
    }
    EXPECT_TRUE(AnnAsSeenBy(_bob).online());
    // A stranger learns nothing of when or where Ann plays.
    EXPECT_FALSE(AnnAsSeenBy(_cat).online());
    EXPECT_FALSE(AnnAsSeenBy(_cat).has_presence());
    // A stranger gets 0 rather than the true time, so even the hour of the last visit stays
    // hidden.
    EXPECT_EQ(AnnAsSeenBy(_cat).last_active_unix(), 0);
    // Whom Ann asked to be a friend sees whether she plays, as a friend would once it says yes, but not where.
    _ann.Call(Rpc::SendFriendRequest, User(_cat));
    EXPECT_TRUE(AnnAsSeenBy(_cat).online());
    EXPECT_FALSE(AnnAsSeenBy(_cat).has_presence());

    // After 46 seconds without a ping Ann counts as offline. Her last activity is then the time of
    // the earlier calls, 46 seconds before the server's present, and not the moment at which the
    // presence lapsed.
    _server.Advance(46);
    EXPECT_FALSE(AnnAsSeenBy(_bob).online());
    EXPECT_EQ(AnnAsSeenBy(_bob).last_active_unix(), _server.Now() - 46);
    EXPECT_EQ(ping("phone"), Wire::InstallationMutexStatusOk);
}

TEST_F(ServerSocial, AFriendshipTakesBothSides) {
    // A request to oneself and one to an unknown user both come back as a failure in the answer,
    // and neither leaves an entry: Ann's list below holds just the request to Bob.
    EXPECT_EQ(_ann.Call(Rpc::SendFriendRequest, User(_ann)).status(), Wire::SendFriendRequestResp::Failure);
    EXPECT_EQ(_ann.Call(Rpc::SendFriendRequest, Text("user_id:'x'")).status(), Wire::SendFriendRequestResp::Failure);
    _ann.Call(Rpc::SendFriendRequest, Text("user_id:'{}' metadata<key:'source' value:'party'>", _bob.UserId));
    // The sender cannot accept their own request. Otherwise one side alone could make a
    // friendship.
    EXPECT_EQ(_ann.Call(Rpc::AcceptFriendRequest, User(_bob)).status(), Wire::FriendActionFailure);
    EXPECT_THAT(Statuses(_ann), ElementsAre(Wire::FriendStatusOutgoingRequest));
    EXPECT_THAT(Statuses(_bob), ElementsAre(Wire::FriendStatusIncomingRequest));

    // A request that meets an open one from the other side counts as accepting it. The metadata of
    // the first request stays with the friendship, as the 'source' check shows.
    _bob.Call(Rpc::SendFriendRequest, User(_ann));
    EXPECT_THAT(Statuses(_ann), ElementsAre(Wire::FriendStatusFriend));
    EXPECT_EQ(_bob.Call(Rpc::GetFriends).data().friends(0).metadata().at("source"), "party");
    // Cancelling is for open requests and must not end a friendship. That takes RemoveFriend,
    // which also clears the way for the new requests below.
    EXPECT_EQ(_ann.Call(Rpc::CancelFriendRequest, User(_bob)).status(), Wire::FriendActionFailure);
    _bob.Call(Rpc::RemoveFriend, User(_ann));

    _ann.Call(Rpc::SendFriendRequest, User(_bob));
    _bob.Call(Rpc::RejectFriendRequest, User(_ann));
    _ann.Call(Rpc::SendFriendRequest, User(_cat));
    _ann.Call(Rpc::CancelFriendRequest, User(_cat));
    // After a removal, a rejection and a cancellation the lists of all three players are empty, so
    // no side keeps a leftover row.
    for (const auto* client : {&_ann, &_bob, &_cat}) {
        EXPECT_THAT(Statuses(*client), IsEmpty());
    }
}

/// A request's metadata stays on both players' rows for as long as they are friends, outside any account's storage,
/// and reaches the other player in every list of friends: a stranger's accounts that each keep their hundred open
/// requests and two hundred friends full of it would store megabytes apiece for nothing.
TEST_F(ServerSocial, AFriendRequestCarriesAFewShortIdsAndNoMore) {
    // Builds the given number of entries, where the key and the value together take the given
    // number of bytes. With 32 bytes the key 'k0' gets a value of 30. The size must not be less
    // than the key's length, or the subtraction wraps around.
    const auto entries = [](int count, std::size_t bytes) {
        std::string metadata;
        for (int i = 0; i < count; ++i) {
            const auto key = fmt::format("k{}", i);
            metadata += fmt::format("metadata<key:'{}' value:'{}'> ", key, std::string(bytes - key.size(), 'v'));
        }
        return metadata;
    };
    const auto send = [&](const BareClient& to, const std::string& metadata) {
        return _ann.Try(Rpc::SendFriendRequest, Text("user_id:'{}' {}", to.UserId, metadata));
    };
    EXPECT_EQ(send(_bob, entries(16, 256)), StatusCode::OutOfRange) << "the most that presence carries";
    EXPECT_EQ(send(_bob, entries(2, 80)), StatusCode::OutOfRange) << "160 bytes in all";
    // Five entries of 10 bytes are 50 bytes in all, so this one is refused for the number of
    // entries. The case before, with two entries of 80, is refused for its size.
    EXPECT_EQ(send(_bob, entries(5, 10)), StatusCode::OutOfRange) << "five entries";
    // None of the three refused requests may have left a row behind.
    EXPECT_THAT(Statuses(_bob), IsEmpty());

    // The largest request accepted here: four entries of 32 bytes, 128 in all. It arrives
    // complete, with all four entries in Bob's list.
    EXPECT_EQ(send(_bob, entries(4, 32)), StatusCode::Ok);
    EXPECT_EQ(send(_cat, "metadata<key:'source' value:'invite_link'>"), StatusCode::Ok);
    EXPECT_EQ(_cat.Call(Rpc::GetFriends).data().friends(0).metadata().at("source"), "invite_link");
    EXPECT_EQ(_bob.Call(Rpc::GetFriends).data().friends(0).metadata().size(), 4u);
}

/// A stranger with many accounts cannot fill a player's requests: one network keeps five there, and past a hundred in
/// all the oldest stranger's request gives way, so a friend's friend's, and anyone's new one, still reaches her.
TEST_F(ServerSocial, StrangersWithManyAccountsCannotKeepARequestFromReachingAPlayer) {
    std::map<std::string, OtherNetwork, std::less<>> networks;
    // A deque keeps its elements in place as it grows, so the references that the helper below
    // returns stay valid, which a vector would not promise. It is declared after the networks, so
    // the clients are destroyed before the networks whose urls they use.
    std::deque<BareClient> strangers;
    const auto stranger = [&](int network) -> const BareClient& {
        const auto from = fmt::format("127.0.0.{}", 10 + network);
        // The network is created on its first use and reused for later strangers with the same
        // number, so that several accounts share one origin.
        const auto& relay = networks.try_emplace(from, _server.Url(), from).first->second;
        auto& client = strangers.emplace_back(relay.Url(), _server.Key());
        // The size is read after the client was added, so names start at 1 and do not repeat:
        // strangers[0] signs in as stranger 1.
        client.SignIn(fmt::format("device-of-stranger-{}", strangers.size()));
        // A new request is reported as sent even when an older one has to give way for it, so the
        // sender sees nothing of the limits.
        EXPECT_EQ(client.Call(Rpc::SendFriendRequest, User(_ann)).status(), Wire::SendFriendRequestResp::Success);
        return client;
    };
    // Collects the senders of Ann's open incoming requests. Bob is in her list as a friend and is
    // therefore not counted.
    const auto box = [&] {
        std::set<std::string> senders;
        const auto friends = _ann.Call(Rpc::GetFriends);
        for (const auto& entry : friends.data().friends()) {
            if (entry.status() == Wire::FriendStatusIncomingRequest) {
                senders.insert(entry.player().user_id());
            }
        }
        return senders;
    };
    Befriend(_ann, _bob);
    auto dan = SignIn("device-of-dan");
    Befriend(_bob, dan);
    // Dan is Bob's friend and so a friend's friend to Ann. His request is sent first and is the
    // oldest in the box, so age alone would make it the first to go.
    dan.Call(Rpc::SendFriendRequest, User(_ann));

    // Eight accounts of one network leave their newest five; the others' senders may ask again later.
    for (int i = 0; i < 8; ++i) {
        stranger(0);
    }
    // Five from the one network and Dan's make 6. Of strangers 0 to 7 the first three have given
    // way, so number 2 is gone and number 3 is the oldest left.
    EXPECT_EQ(box().size(), 6u);
    EXPECT_FALSE(box().contains(strangers[2].UserId));
    EXPECT_TRUE(box().contains(strangers[3].UserId));
    // A request that gave way disappears from the sender's list too, which leaves that player free
    // to ask again.
    EXPECT_THAT(Statuses(strangers[0]), IsEmpty());

    // Twenty networks fill the box, and the oldest strangers' requests go before the friend's friend's.
    for (int network = 1; network < 20; ++network) {
        for (int i = 0; i < 5; ++i) {
            stranger(network);
        }
    }
    // Nineteen networks with five requests each are 95, and with the 6 from before that is 101,
    // one over the limit. Stranger 3 gives way, the oldest apart from Dan, who is spared.
    EXPECT_EQ(box().size(), 100u);
    EXPECT_TRUE(box().contains(dan.UserId));
    EXPECT_FALSE(box().contains(strangers[3].UserId));
    EXPECT_TRUE(box().contains(strangers[4].UserId));

    // Another player's request, from a network with none in the box, still reaches her, in the place of the oldest of
    // a network that holds the most; more from a network that has its five only take the place of its own.
    EXPECT_EQ(_cat.Call(Rpc::SendFriendRequest, User(_ann)).status(), Wire::SendFriendRequestResp::Success);
    // The box now holds network 19's five requests, so ten more from there replace one another and
    // leave the other networks' requests alone.
    for (int i = 0; i < 10; ++i) {
        stranger(19);
    }
    const auto kept = box();
    EXPECT_EQ(kept.size(), 100u);
    // Network 1 starts at stranger 8, as numbers 0 to 7 belong to network 0. Before Cat's request
    // network 0 held four, numbers 4 to 7, and the others five each, so Cat took the place of
    // number 8 and not of the older number 4.
    EXPECT_TRUE(kept.contains(dan.UserId) && kept.contains(_cat.UserId));
    EXPECT_TRUE(kept.contains(strangers[4].UserId)) << "its network holds four of the box";
    EXPECT_FALSE(kept.contains(strangers[8].UserId)) << "the oldest of a network that holds five";
    EXPECT_TRUE(kept.contains(strangers[5].UserId) && kept.contains(strangers[9].UserId));

    // Her answers are what they were.
    EXPECT_EQ(_ann.Call(Rpc::AcceptFriendRequest, User(dan)).status(), Wire::FriendActionSuccess);
    EXPECT_EQ(_ann.Call(Rpc::RejectFriendRequest, User(_cat)).status(), Wire::FriendActionSuccess);
    // The accepted request has become a friendship and the rejected one is gone, so 100 falls to
    // 98.
    EXPECT_EQ(box().size(), 98u);
    EXPECT_THAT(Statuses(dan), ElementsAre(Wire::FriendStatusFriend, Wire::FriendStatusFriend));
    EXPECT_THAT(Statuses(_cat), IsEmpty());
}

TEST_F(ServerSocial, AnInvitationLinkMakesOneFriendBeforeItExpires) {
    using Response = Wire::RedeemFriendInviteResp;
    // Cuts the token out of the link: 7 is the length of '?token=', and all that follows it is
    // taken, so the token has to be the last part of the url.
    const auto token = [](const std::string& url) { return Text("token:'{}'", url.substr(url.find("?token=") + 7)); };
    const auto first = token(_ann.Call(Rpc::CreateFriendInvite).url());
    // Ann cannot redeem her own link, and her attempt does not use it up, as Bob redeems the same
    // token next. After him it is spent, and Cat is refused.
    EXPECT_EQ(_ann.Call(Rpc::RedeemFriendInvite, first).status(), Response::InvalidOrExpired);
    EXPECT_EQ(_bob.Call(Rpc::RedeemFriendInvite, first).success_data().friends(0).player().user_id(), _ann.UserId);
    EXPECT_THAT(Statuses(_ann), ElementsAre(Wire::FriendStatusFriend));
    EXPECT_EQ(_cat.Call(Rpc::RedeemFriendInvite, first).status(), Response::InvalidOrExpired);
    EXPECT_EQ(_cat.Try(Rpc::RedeemFriendInvite, Text("token:'{:2000}'", "")), StatusCode::OutOfRange);

    const auto second = _ann.Call(Rpc::CreateFriendInvite);
    // Sets the clock to the exact second of expiry. The link is already invalid then, so the last
    // second in which it works is the one before.
    _server.SetNow(second.expires_at_unix());
    EXPECT_EQ(SignIn("late").Call(Rpc::RedeemFriendInvite, token(second.url())).status(), Response::InvalidOrExpired);
}

TEST_F(ServerSocial, SuggestionsAreWillingStrangersWithFriendsOfFriendsFirst) {
    _server.Advance(10);
    const auto dan = SignIn("device-of-dan");
    SignIn("device-of-a-recluse");
    Befriend(_ann, _bob);
    Befriend(_bob, _cat);
    const Text request("enabled:true suggested_friends_count:10");
    // Suggestions need the consent of the suggested player, given by syncing with 'enabled'. The
    // recluse has not done so and must not appear in Ann's list.
    for (const auto& client : {_bob, _cat, dan}) {
        client.Call(Rpc::CorvelSuggestedFriendsSync, request);
    }
    const auto suggested = [&] { return Ids(_ann.Call(Rpc::CorvelSuggestedFriendsSync, request).suggested_friends()); };
    // Bob is missing because he is already a friend. Cat comes before Dan because she is Bob's
    // friend, while Dan has no tie to Ann.
    EXPECT_THAT(suggested(), ElementsAre(_cat.UserId, dan.UserId));
    // A sync without fields leaves 'enabled' unset, which withdraws the consent, so Cat is gone
    // from the next list.
    _cat.Call(Rpc::CorvelSuggestedFriendsSync);
    EXPECT_THAT(suggested(), ElementsAre(dan.UserId));
}

TEST_F(ServerSocial, ARoomInvitationGoesToAFriendWhoAloneCanAnswerIt) {
    using Kick = Wire::RoomInvitesKickPlayerResp;
    const Text kick("room_id:'r' invitee_id:'{}' ttl_seconds:20", _bob.UserId);
    Befriend(_ann, _bob);
    // Cat is no friend of Ann's, so she cannot be invited. An empty room id gets its own result,
    // different from this one.
    EXPECT_EQ(Invite(_cat), Wire::InviteFailure);
    EXPECT_EQ(Invite(_bob, ""), Wire::RoomIdMissing);
    // A room's id reaches the invitee, and is an id: with an override, a bell or a null, the invitation is refused.
    for (const auto* room : {"r\u202e", "r\\a", "r\\000"}) {
        const Text request("room_id:'{}' invitee_ids:'{}'", room, _bob.UserId);
        EXPECT_EQ(_ann.Try(Rpc::RoomInvitesSend, request), StatusCode::OutOfRange) << room;
    }
    EXPECT_EQ(Invite(_bob), Wire::InviteSuccess);
    const auto incoming = _bob.Call(Rpc::RoomInvitesSync).incoming_invitations(0);
    EXPECT_EQ(incoming.inviter().user_id(), _ann.UserId);
    EXPECT_EQ(incoming.region(), "eu");
    // A player who has not answered yet cannot be kicked. The same request succeeds further down,
    // once Bob has accepted.
    EXPECT_EQ(_ann.Call(Rpc::RoomInvitesKickPlayer, kick).result(), Kick::StillPending);

    // One second before the 20 are over Bob can still accept. Cat tries first and fails, which
    // leaves the invitation open for him.
    _server.Advance(19);
    EXPECT_FALSE(Accept(_cat));
    EXPECT_TRUE(Accept(_bob));
    // Now 24 seconds have passed, more than the lifetime. An accepted invitation is still listed
    // after that, since the lifetime limits the wait for an answer.
    _server.Advance(5);
    EXPECT_EQ(_ann.Call(Rpc::RoomInvitesSync).outgoing_invitations(0).status(), Wire::InvitationAccepted);
    // The kick is looked up among the caller's own invitations, so Cat finds none for the same
    // room and player.
    EXPECT_EQ(_cat.Call(Rpc::RoomInvitesKickPlayer, kick).result(), Kick::NotFound);
    EXPECT_EQ(_ann.Call(Rpc::RoomInvitesKickPlayer, kick).result(), Kick::Success);
    EXPECT_EQ(_bob.Call(Rpc::RoomInvitesSync).incoming_invitations(0).status(), Wire::InvitationKicked);
}

TEST_F(ServerSocial, ARoomInvitationEndsByCancellingExpiryOrParting) {
    Befriend(_ann, _bob);
    Invite(_bob);
    // Without invitee ids the cancellation does not touch Bob's invitation, which he can still
    // accept. The first ending below names him, and that one works.
    _ann.Call(Rpc::RoomInvitesCancel, Text("room_id:'r'"));
    EXPECT_TRUE(Accept(_bob));

    // The order matters: parting comes last, because after it Bob is no friend and a further
    // invitation would fail. The expiry step moves exactly 20 seconds, so the invitation is over
    // once its full lifetime has passed.
    const std::function<void()> endings[] = {
        [&] { _ann.Call(Rpc::RoomInvitesCancel, Text("room_id:'r' invitee_ids:'{}'", _bob.UserId)); },
        [&] { _server.Advance(20); },
        [&] { _bob.Call(Rpc::RemoveFriend, User(_ann)); },
    };
    for (const auto& end : endings) {
        // Inviting again has to work although earlier invitations for the same room and player
        // were accepted, cancelled or have expired.
        EXPECT_EQ(Invite(_bob), Wire::InviteSuccess);
        end();
        EXPECT_FALSE(Accept(_bob));
    }
}

TEST_F(ServerSocial, AJoinRequestCarriesTheHostsAnswerBack) {
    const Text request("room_id:'r' friend_id:'{}' ttl_seconds:20", _ann.UserId);
    // The same request fails for a stranger and goes through after the friendship, so asking to
    // join needs a friend in the room.
    EXPECT_EQ(_bob.Call(Rpc::RoomInvitesRequestJoin, request).result(), Wire::InviteFailure);
    Befriend(_ann, _bob);
    _bob.Call(Rpc::RoomInvitesRequestJoin, request);
    EXPECT_EQ(_ann.Call(Rpc::RoomInvitesSync).incoming_join_requests(0).requester().user_id(), _bob.UserId);
    _ann.Call(Rpc::RoomInvitesAckJoinRequest,
              Text("room_id:'r' requester_id:'{}' decision:DecisionRejectRoomFull", _bob.UserId));
    // The reason for the refusal reaches the asker as a status of its own: a decision of 'room
    // full' is read back as 'room full' and not as a plain rejection.
    EXPECT_EQ(_bob.Call(Rpc::RoomInvitesSync).outgoing_join_requests(0).status(), Wire::InvitationRoomFull);
}

TEST_F(ServerSocial, EachBoardIsFoundTheWayTheGameLooksForIt) {
    const auto list = _ann.Call(Rpc::FeatureInstanceList);
    std::vector<std::string> types;
    for (const auto& instance : list.instances()) {
        if (instance.feature_id() != "corvel_lb") {
            continue;
        }
        EXPECT_EQ(instance.state(), Wire::FeatureInstance::Running);
        // The instance id from the list is passed on as the container id of the configuration. The
        // type found there tells the boards apart, as all of them share one feature id.
        const auto found =
            _ann.Call(Rpc::CorvelLeaderboardGetConfigs, Text("container_ids:'{}'", instance.instance_id()));
        types.push_back(found.configs().at(instance.instance_id()).type());
    }
    EXPECT_THAT(types, ElementsAre("party_leaderboards", "world_league_leaderboards", "chapter_1_leaderboards"));
    // An unknown board is reported inside a normal answer, so the call itself does not fail.
    EXPECT_TRUE(_ann.Call(Rpc::CorvelLeaderboardSync, Text("instance_id:'other'")).epic_failure());
}

/// The links between game versions that the operator sets are served as the game looks for them.
TEST_F(ServerSocial, TheVersionsLinksComeFromTheServersSettings) {
    const auto list = _ann.Call(Rpc::FeatureInstanceList);
    const auto found =
        std::ranges::find(list.instances(), "g_mp_version_compatibility", &Wire::FeatureInstance::feature_id);
    // Ends the test here if the feature is missing, as the lines below dereference the iterator.
    ASSERT_NE(found, list.instances().end());
    const auto configs =
        _ann.Call(Rpc::CustomFeaturesGetConfigs, Text("instance_ids:'{}'", found->instance_id())).configs();
    // With no links configured the answer is an empty JSON object, so a game can parse it without
    // a special case.
    EXPECT_EQ(configs.at(found->instance_id()).config(), "{}");

    // The setting is read from a server's own folder, so a second server is started on a folder of
    // its own beside the fixture's.
    const auto folder = _server.DataFolder() / "linked";
    CreatePrivateFolder(folder);
    WritePrivateFile(folder / "server.conf", "server_key=key\ntoken_secret=" + std::string(32, 's') +
                                                 "\nmp_version_compatibility={\"1.4.0\":\"1.3.0\"}\n");
    // Port 0 lets the system pick a free port, so that the two servers do not collide. The url is
    // asked for after Listen, once there is a port to name.
    BackendServer linked({.DataFolder = folder, .Port = 0});
    linked.Listen();
    BareClient client(linked.Url(), linked.ServerKey());
    client.SignIn("device-of-linked");
    const auto served = client.Call(Rpc::CustomFeaturesGetConfigs, Text("instance_ids:'g_mp_version_compatibility'"));
    EXPECT_EQ(served.configs().at("g_mp_version_compatibility").config(), R"({"1.4.0":"1.3.0"})");

    const auto broken = _server.DataFolder() / "broken";
    CreatePrivateFolder(broken);
    WritePrivateFile(broken / "server.conf",
                     "server_key=key\ntoken_secret=" + std::string(32, 's') + "\nmp_version_compatibility=[1]\n");
    // The value is valid JSON but a list, where an object is needed. The server refuses to be
    // built at all, so the mistake shows at the start and not when a game asks.
    EXPECT_THROW(BackendServer({.DataFolder = broken}), std::runtime_error);
}

/// A game that was not told whether its submission landed sends it again, or asks: the board takes it in once, and each
/// answer names the latest submission that the player's score took in.
TEST_F(ServerSocial, ASubmissionCountsOnceHoweverOftenItIsSentAndEachAnswerNamesTheLatestTakenIn) {
    const auto sync = [](const BareClient& client, int score, std::string_view id) {
        return client.Call(Rpc::CorvelLeaderboardSync,
                           Text("instance_id:'party-1' score:{} submission_id:'{}'", score, id));
    };
    EXPECT_EQ(sync(_ann, 0, "").counted_submission_id(), "") << "none yet";
    const struct {
        const char* Name;
        int Score;
        const char* Sent;
        const char* Counted;
        int Points;
    } steps[] = {
        {"the first", 9, "first", "first", 9},
        {"the first again", 9, "first", "first", 9},
        {"a second", 13, "second", "second", 13},
        {"a late copy of the first", 9, "first", "second", 13},
        {"another device's, of the score that the board holds", 13, "other", "other", 13},
        {"a read", 0, "", "other", 13},
    };
    for (const auto& [name, score, sent, counted, points] : steps) {
        const auto answer = sync(_ann, score, sent);
        EXPECT_EQ(answer.counted_submission_id(), counted) << name;
        EXPECT_EQ(answer.instance_data().leaderboards().global().player().points(), points) << name;
    }
    EXPECT_EQ(sync(_bob, 0, "").counted_submission_id(), "") << "each player's own";
    EXPECT_EQ(_ann.Try(Rpc::CorvelLeaderboardSync,
                       Text("instance_id:'party-1' score:20 submission_id:'{}'", std::string(200, 'x'))),
              StatusCode::OutOfRange);
}

TEST_F(ServerSocial, ABoardKeepsTheBestScore) {
    // Without any views asked for, the answer has an entry for Ann even before she has a score.
    // When a view is asked for, she is missing from it until she has one.
    EXPECT_TRUE(Submit(_ann, 0).global().has_player());
    EXPECT_FALSE(Submit(_ann, 0, "global_num_scores<max_top_scores:9>").global().has_player());
    Submit(_ann, 50);
    EXPECT_EQ(Submit(_ann, 40).global().player().points(), 50);
    // This score does not fit into 32 bits. It is refused in the answer's status, and Ann's 50 is
    // not replaced.
    EXPECT_EQ(_ann.Call(Rpc::CorvelLeaderboardSync, Text("instance_id:'party-1' score:5000000000")).status(),
              Wire::CorvelLeaderboardSyncResp::RejectedMaxPointsExceeded);

    // The debug call can lower a score, from 50 to 7 here, which a normal submission cannot. Bob
    // may not use it on Ann, while Ann may use it on herself.
    const Text lower("instance_id:'party-1' user_id:'{}' score:7", _ann.UserId);
    EXPECT_EQ(_bob.Try(Rpc::CorvelLeaderboardSetScoreDebug, lower), StatusCode::PermissionDenied);
    _ann.Call(Rpc::CorvelLeaderboardSetScoreDebug, lower);
    EXPECT_EQ(Submit(_ann, 0).global().player().points(), 7);
}

TEST_F(ServerSocial, TheThreeViewsRankTheirOwnFields) {
    const auto dan = SignIn("device-of-dan");
    _ann.Call(Rpc::UpdatePlayerProfile, Text("country_code<value:'se'>"));
    // Written in capitals on purpose: Cat must still land in the same country view as Ann, whose
    // code is in small letters.
    _cat.Call(Rpc::UpdatePlayerProfile, Text("country_code<value:'SE'>"));
    Befriend(_ann, _bob);
    Submit(_bob, 90);
    Submit(dan, 50);
    Submit(_cat, 10);
    // Dan and Ann both get 50 points, and the second between them makes Dan's the earlier score,
    // which ranks first. The world order is then Bob 90, Dan 50, Ann 50, Cat 10, with Ann third.
    _server.Advance(1);
    const auto views = Submit(_ann, 50,
                              "global_num_scores<max_top_scores:1 max_ahead_scores:1 max_behind_scores:5> "
                              "country_num_scores<max_top_scores:250> friends_num_scores<max_top_scores:250>");
    EXPECT_THAT(Ids(views.global().top_players()), ElementsAre(_bob.UserId));
    EXPECT_THAT(Ids(views.global().ahead_players()), ElementsAre(dan.UserId));
    // Five are asked for behind Ann but just one player is there, so the list is shorter and not
    // padded.
    EXPECT_THAT(Ids(views.global().behind_players()), ElementsAre(_cat.UserId));
    EXPECT_EQ(views.global().player().position_in_ranking(), 3);
    EXPECT_THAT(Ids(views.country().top_players()), ElementsAre(_ann.UserId, _cat.UserId));
    // The friends' view includes the player herself, so Ann is second there, after Bob. Dan and
    // Cat are no friends of hers and take up no place.
    EXPECT_THAT(Ids(views.friends().top_players()), ElementsAre(_bob.UserId, _ann.UserId));
    EXPECT_EQ(views.friends().player().position_in_ranking(), 2);
}

/// Every player sees the same order, ties going to the earlier score and then to the user id, and its own window
/// of it, whether it is at the top, among equals or at the bottom; and the country's and the friends' views are that
/// order without those outside them: strangers, one of whom moved away after scoring.
TEST_F(ServerSocial, EachPlayerSeesItsPlaceAndNeighboursInTheOneOrderOfEachView) {
    // Four of the seven share 40 points, more than fit into a window of two, so the windows must
    // be cut in the middle of a tie.
    const std::array scores{40, 70, 40, 40, 90, 10, 40};
    std::vector<BareClient> players;
    for (const int score : scores) {
        players.push_back(SignIn(fmt::format("device-of-player-{}", players.size())));
        // The size is 1 to 7 here, so the players alternate between 'SE' and 'se' and should still
        // form one country.
        players.back().Call(Rpc::UpdatePlayerProfile,
                            Text("country_code<value:'{}'>", players.size() % 2 == 0 ? "se" : "SE"));
        Submit(players.back(), score);
        // The first three scores are a second older than the rest. Among the four with 40 points,
        // players 0 and 2 therefore come before players 3 and 6.
        if (players.size() == 3) {
            _server.Advance(1);
        }
    }
    for (std::size_t one = 0; one < players.size(); ++one) {
        for (std::size_t other = one + 1; other < players.size(); ++other) {
            Befriend(players[one], players[other]);
        }
    }
    // Ahead of most in the world, and in nobody's country or friends.
    Submit(_ann, 80);
    // Bob scores while he belongs to the players' country and then moves away. His score has to
    // leave that country's ranking with him but stay in the world's.
    _bob.Call(Rpc::UpdatePlayerProfile, Text("country_code<value:'se'>"));
    Submit(_bob, 60);
    _bob.Call(Rpc::UpdatePlayerProfile, Text("country_code<value:'no'>"));

    // The members are compared in the order written: score, then time, then user id. The score is
    // stored negated, so that an ascending sort puts the highest first.
    struct Placed {
        int Score;
        int Time;
        std::string UserId;
        auto operator<=>(const Placed&) const = default;
    };
    std::vector<Placed> field;
    for (std::size_t index = 0; index < players.size(); ++index) {
        field.push_back({-scores[index], index < 3 ? 0 : 1, players[index].UserId});
    }
    auto world = field;
    world.push_back({-80, 1, _ann.UserId});
    world.push_back({-60, 1, _bob.UserId});
    // Takes the order by value and sorts its own copy, then works out each player's place and
    // neighbours from it and compares them with the server's answer. The submissions of 0 read the
    // board without changing it, so the views can be checked one after another.
    const auto check = [&](std::vector<Placed> order, const auto& viewOf, const std::string& name) {
        std::ranges::sort(order);
        for (const auto& player : players) {
            const auto view =
                viewOf(Submit(player, 0,
                              "global_num_scores<max_top_scores:2 max_ahead_scores:2 max_behind_scores:2> "
                              "country_num_scores<max_top_scores:2 max_ahead_scores:2 max_behind_scores:2> "
                              "friends_num_scores<max_top_scores:2 max_ahead_scores:2 max_behind_scores:2>"));
            // The index counts from 0 and the server's position from 1.
            const int at = static_cast<int>(std::ranges::find(order, player.UserId, &Placed::UserId) - order.begin());
            EXPECT_EQ(view.player().position_in_ranking(), at + 1) << name;
            std::vector<std::string> ahead;
            std::vector<std::string> behind;
            // The window is cut off at the top: the first player has nobody ahead and the second
            // has one. Its order runs from the higher rank down to the direct neighbour, and the
            // server's list must do the same.
            for (int other = std::max(0, at - 2); other < at; ++other) {
                ahead.push_back(order[static_cast<std::size_t>(other)].UserId);
            }
            // The same cut at the bottom: with 7 players the one at index 5 has one behind, and
            // the one at index 6 has none.
            for (int other = at + 1; other < std::min(std::ssize(order), std::ptrdiff_t{at + 3}); ++other) {
                behind.push_back(order[static_cast<std::size_t>(other)].UserId);
            }
            EXPECT_EQ(Ids(view.ahead_players()), ahead) << name << ' ' << at;
            EXPECT_EQ(Ids(view.behind_players()), behind) << name << ' ' << at;
            EXPECT_THAT(Ids(view.top_players()), ElementsAre(order[0].UserId, order[1].UserId)) << name;
        }
    };
    // These lambdas return copies, which is needed because the boards they read from are
    // temporaries. The world has nine players, the other two views the seven without Ann and Bob.
    check(world, [](const auto& views) { return views.global(); }, "world");
    check(field, [](const auto& views) { return views.country(); }, "country");
    check(field, [](const auto& views) { return views.friends(); }, "friends");
}

/// An account that is deleted, or merged into another, takes its scores out of the boards' counts, of the world and of
/// its country, which the board's players are ranked by.
TEST_F(ServerSocial, AnAccountThatGoesTakesItsScoresOutOfTheBoardsCounts) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "It reads the server's SQLite file.";
    }
    const auto dan = SignIn("device-of-dan");
    for (const auto* player : {&_bob, &_cat}) {
        player->Call(Rpc::UpdatePlayerProfile, Text("country_code<value:'se'>"));
    }
    Submit(_ann, 50);
    Submit(_bob, 40);
    Submit(_cat, 30);
    Submit(dan, 20);
    _bob.Call(Rpc::DeleteAccount);
    // The session token names the account to be merged, so the caller has to hold a session of
    // both. Cat's 30 is below Ann's 50, and Ann keeps one row on the board.
    _ann.Call(Rpc::MergeAccount, Text("from_account_session_token:'{}'", _cat.Token));
    // Ann with 50 and Dan with 20 are left, so Dan is second. Were either of the vanished scores
    // still counted, he would be third or fourth.
    EXPECT_EQ(Submit(dan, 0, "global_num_scores<max_top_scores:5>").global().player().position_in_ranking(), 2);
    _server.Stop();

    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((_server.DataFolder() / "server.db").c_str(), &database), SQLITE_OK);
    std::string counts;
    // SQLite calls this once per row, with the address of the string as the first argument. It
    // captures nothing, so that it can be passed as a plain C function pointer, and returning 0
    // lets the query go on.
    const auto add = [](void* to, int, char** row, char**) {
        *static_cast<std::string*>(to) += std::string(row[0]) + " ";
        return 0;
    };
    // Compares the rows in 'scores' with the sizes summed in 'score_runs', first for the world,
    // which has an empty country there, and then for 'se'. SQLite's sum over no rows is NULL, so
    // the final 0 means that runs of 'se' remain, with a size of 0.
    EXPECT_EQ(sqlite3_exec(database,
                           "SELECT (SELECT count(*) FROM scores) || '/' || (SELECT sum(size) FROM score_runs "
                           "WHERE country = '') || '/' || (SELECT count(*) FROM scores WHERE country = 'se') || '/' || "
                           "(SELECT sum(size) FROM score_runs WHERE country = 'se')",
                           add, &counts, nullptr),
              SQLITE_OK);
    sqlite3_close(database);
    EXPECT_EQ(counts, "2/2/0/0 ");
}

/// Boards read beside the syncs that write them, and every call answers; readers that must start again as writers
/// do so unseen.
TEST_F(ServerSocial, BoardsAnswerUnderManyCallsAtOnce) {
    // Filled completely before the threads start, since they hold references into it and a growing
    // vector would move its elements.
    std::vector<BareClient> players;
    for (int player = 0; player < 8; ++player) {
        players.push_back(SignIn(fmt::format("device-of-player-{}", player)));
        Befriend(players.front(), players.back());
    }
    std::atomic<int> failures = 0;
    std::vector<std::jthread> threads;
    for (int player = 0; player < std::ssize(players); ++player) {
        // The player's number is captured by value, because the loop changes its variable while
        // the threads run.
        threads.emplace_back([&, player] {
            for (int round = 0; round < 25; ++round) {
                const auto& client = players[static_cast<std::size_t>(player)];
                // Players with even numbers write rising scores, and those with odd numbers read
                // the top lists at the same time, so reads and writes meet on one board.
                const bool ok =
                    player % 2 == 0
                        ? client.Try(Rpc::CorvelLeaderboardSync,
                                     Text("instance_id:'party-1' score:{}", player * 100 + round)) == StatusCode::Ok
                        : client.Try(Rpc::CorvelLeaderboardSync, Text("instance_id:'party-1' score:0 "
                                                                      "global_num_scores<max_top_scores:10> "
                                                                      "friends_num_scores<max_top_scores:10>")) ==
                              StatusCode::Ok;
                failures += ok ? 0 : 1;
            }
        });
    }
    // Destroying a jthread joins it, so all calls have ended before the failures are counted.
    threads.clear();
    EXPECT_EQ(failures, 0) << _server.Log();
    const auto views = Submit(players.front(), 0, "global_num_scores<max_top_scores:1>");
    // The best score comes from the last writer, player 6, in its last round, 24: 624 points. It
    // would be lower if a write had been lost while answering with success.
    EXPECT_EQ(views.global().top_players(0).points(), 6 * 100 + 24);
}

} // namespace
} // namespace Corvel::Server
