#include "social/deeplinks/FriendInviteLink.h"
#include "support/EngineTest.h"

#include <optional>
#include <string>

namespace Corvel {
namespace {

using InviteLinkTest = EngineTest;

std::optional<FriendInviteLinkData> Parse(std::string_view link) {
    return FriendInviteLink::TryParse(Uri::TryParse(link));
}

TEST_F(InviteLinkTest, ALinkIsBuiltOnAClaimedHostWithItsTokenEncoded) {
    EXPECT_EQ(FriendInviteLink::Build("corvel.invalid", "u1", "a b/c"), "https://corvel.invalid/i/u1?token=a%20b%2Fc");
    EXPECT_EQ(FriendInviteLink::Build("corvel.invalid", "u1", ""), "https://corvel.invalid/i/u1");
    EXPECT_EQ(FriendInviteLink::DefaultHost(), FriendInviteLink::ClaimedHosts().front());
    EXPECT_EQ(FriendInviteLink::ExtractHost("https://elsewhere.example/i/u1?token=t"), FriendInviteLink::DefaultHost());
    const std::string claimed = FriendInviteLink::ClaimedHosts().back();
    EXPECT_EQ(FriendInviteLink::ExtractHost("https://" + claimed + "/x"), claimed);
    EXPECT_EQ(FriendInviteLink::ExtractToken("https://h/i/u?token=a%2Bb+c"), "a+b+c");
    EXPECT_EQ(FriendInviteLink::ExtractToken("not a link"), std::nullopt);
}

TEST_F(InviteLinkTest, InvitationLinksAreReadOnAnyHostAndOthersAreNot) {
    struct Case {
        const char* Link;
        std::optional<FriendInviteLinkData> Expected;
    };
    const Case cases[] = {
        {"https://corvel.invalid/i/abc/", FriendInviteLinkData("abc", std::nullopt)},
        {"https://any.host/deep/invite/abc?x=1&token=t1&token=t2", FriendInviteLinkData("abc", "t1")},
        {"corvel://i/abc", FriendInviteLinkData("abc", std::nullopt)},
        {"https://h/i/abc?token=", FriendInviteLinkData("abc", "")},
        {"https://h/i", std::nullopt},
        {"https://h/I/abc", std::nullopt},
        {"https://h/x/abc", std::nullopt},
        {"no scheme at all", std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(Parse(each.Link), each.Expected) << each.Link;
    }
    EXPECT_FALSE(Parse("https://h/i/abc?token=")->HasToken());
}

} // namespace
} // namespace Corvel
