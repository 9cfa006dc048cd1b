/*
 * Checks how a player's avatar and activity turn into text and metadata and back. Avatars go
 * through SkinInfo as JSON. Statuses go out as a presence status plus a map of strings and are
 * read back through FromPresence. The last test hands GetFriendStatus hand-made player data, whose
 * age is counted back from the trusted clock.
 */
#include "core/time/TrustedTime.h"
#include "social/player/PlayerActivityService.h"
#include "social/player/SkinInfo.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

using PlayerStatusTest = EngineTest;

TEST_F(PlayerStatusTest, AnAvatarIsEscapedOnTheWayOutAndCheckedOnTheWayIn) {
    EXPECT_EQ(SkinInfo::ToJson("CUBE", {}), R"({"s":"CUBE","o":null})");
    // A quote and a backslash would end or bend the JSON string if they were written raw, so the
    // round trip must give both back.
    EXPECT_EQ(SkinInfo::TryGet(SkinInfo::ToJson("a\"b", "c\\")), (SkinInfo{"a\"b", "c\\"}));
    for (const char* text : {"", "null", "{}", R"({"s":[1]})"}) {
        EXPECT_FALSE(SkinInfo::TryGet(text)) << text;
    }
    // Text that is no JSON object still counts as a bare avatar, with no second part.
    EXPECT_EQ(SkinInfo::TryGet("CUBE"), (SkinInfo{"CUBE", {}}));
    // Rejected input logs an error, which has to be taken here or the fixture fails the test.
    EXPECT_TRUE(TakeError("Failed to parse SkinInfo"));
}

TEST_F(PlayerStatusTest, AStatusTravelsAsMetadata) {
    PlayerActivityStatus party = PlayerActivityStatus::CreateInParty("r", "eu", true, "m");
    party.PushPermission = NotificationAuthorizationState::Granted;
    EXPECT_EQ(
        party.ToMetadata(),
        (Backend::PresenceMetadata{{"room", "r"}, {"region", "eu"}, {"mode", "m"}, {"push", "granted"}, {"dj", "1"}}));
    for (const auto& status :
         {party, PlayerActivityStatus::CreatePlaying("r", "m"), PlayerActivityStatus::CreateBetweenGames({}, "m")}) {
        EXPECT_EQ(PlayerActivityStatus::FromPresence({status.ToPresenceStatus(), status.ToMetadata()}), status);
    }
    // Going offline drops the "dj" entry, although the party it was made from had it.
    EXPECT_FALSE(PlayerActivityStatus::CreateOffline(party).ToMetadata().contains("dj"));
}

TEST_F(PlayerStatusTest, AFriendWhoJustWentQuietKeepsItsActivity) {
    using enum PlayerActivityType;
    struct Case {
        int QuietSeconds;
        Backend::PresenceMetadata Metadata;
        PlayerActivityType Expected;
    };
    // The limit is exclusive: 119 quiet seconds keep the party, 120 do not. A start time that is
    // no number gives Online instead of Playing.
    for (const Case& one : {Case{119, {{"room", "r"}}, InParty}, Case{120, {{"room", "r"}}, Offline},
                            Case{60, {{"startTime", "5"}}, Playing}, Case{60, {{"startTime", "soon"}}, Online}}) {
        const Backend::PlayerData player{
            .LastActiveUnix = static_cast<int>(TrustedTime::Timestamp()) - one.QuietSeconds,
            .Presence = Backend::PlayerPresence{Backend::PresenceStatus::Offline, one.Metadata},
        };
        EXPECT_EQ(PlayerActivityService::GetFriendStatus(player).Type, one.Expected);
    }
}

} // namespace
} // namespace Corvel
