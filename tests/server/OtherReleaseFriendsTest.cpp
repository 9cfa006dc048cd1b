#include "server/support/BareClient.h"
#include "wire/friends.pb.h"
#include "wire/profile.pb.h"
#include "wire/room_invites.pb.h"
#include "wire/session.pb.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

namespace Corvel {
namespace {

/// A setting of the sitting that starts this test, or empty.
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// A friend whose game is another release than the player's: it signs in as that release says it is, takes the
/// player's invitation link and, when it is the newer release, invites the player to a party of its own.
struct OtherReleaseFriend {
    OtherReleaseFriend(const std::string& url, const std::string& key, const std::string& name, const std::string& skin,
                       const std::string& version)
        : Session(url, key) {
        Session.SignIn(fmt::format("{}-{}", name, std::random_device()()));
        Wire::OnSessionInitReq init;
        init.set_platform("android");
        init.set_version(version);
        Session.Call(Rpc::OnSessionInit, init);
        Wire::UpdatePlayerProfileReq profile;
        profile.mutable_display_name()->set_value(name);
        profile.mutable_avatar_id()->set_value(fmt::format(R"({{"s":"{}","o":null}})", skin));
        Session.Call(Rpc::UpdatePlayerProfile, profile);
    }

    /// The user id of the player whose link it was.
    std::string Befriend(const std::string& token) const {
        Wire::RedeemFriendInviteReq request;
        request.set_token(token);
        const auto redeemed = Session.Call(Rpc::RedeemFriendInvite, request);
        EXPECT_EQ(redeemed.status(), Wire::RedeemFriendInviteResp::Success);
        for (const auto& other : redeemed.success_data().friends()) {
            return other.player().user_id();
        }
        return {};
    }

    /// A link of its own: its user id and its token.
    std::string Link() const {
        Wire::CreateFriendInviteReq request;
        request.set_type(Wire::FriendInviteAutoFriends);
        const auto created = Session.Call(Rpc::CreateFriendInvite, request);
        return fmt::format("{} {}", Session.UserId, created.url().substr(created.url().find("token=") + 6));
    }

    void Invite(const std::string& userId) const {
        Wire::RoomInvitesSendReq request;
        request.set_room_id(fmt::format("{}-party-{}", Session.UserId, std::random_device()()));
        request.add_invitee_ids(userId);
        request.mutable_config()->set_region("us");
        request.mutable_config()->set_ttl_seconds(120);
        Session.Call(Rpc::RoomInvitesSend, request);
    }

    void Unfriend(const std::string& userId) const {
        Wire::RemoveFriendReq request;
        request.set_user_id(userId);
        Session.Call(Rpc::RemoveFriend, request);
    }

    Server::BareClient Session;
};

/// On the server that CORVEL_REMOTE_SERVER names, for tools/soak-server: two friends of the player whose link
/// CORVEL_INVITE_TOKEN holds, one on a newer release, who takes the link and invites the player, and one on an older
/// release, who sends a link of its own for the player to open and then invites the player too. They stay friends
/// until the input ends, then leave the player's list again.
TEST(OtherReleaseFriends, InviteThePlayerToTheirParties) {
    std::string url;
    std::string key;
    std::istringstream(Setting("CORVEL_REMOTE_SERVER")) >> url >> key;
    const std::string token = Setting("CORVEL_INVITE_TOKEN");
    if (url.empty() || token.empty()) {
        GTEST_SKIP() << "CORVEL_REMOTE_SERVER and CORVEL_INVITE_TOKEN name no server and no player";
    }
    const OtherReleaseFriend newer(url, key, "Nova", "STRAWBERRY", "9.0.0");
    const OtherReleaseFriend older(url, key, "Otto", "FROG", "0.1.0");
    const std::string player = newer.Befriend(token);
    ASSERT_FALSE(player.empty());
    newer.Invite(player);
    // For the player to open, as a link that a friend sends.
    fmt::print("older friend's link: {}\n", older.Link());
    std::fflush(stdout);
    // The sitting says when the player has opened the older one's link, and closes the input once it has seen what
    // it came for.
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "befriended") {
            older.Invite(player);
        }
    }
    newer.Unfriend(player);
    older.Unfriend(player);
}

} // namespace
} // namespace Corvel
