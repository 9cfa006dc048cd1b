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

TEST_F(InviteLinkTest, ALinkOfAKnownServerNamesItAndOpensTheGame) {
    const LinkedServer server{"192.168.1.20:7349", "key-_1", "0f6ce874"};
    const std::string link = FriendInviteLink::Build(server, "u1", "a b");
    EXPECT_EQ(link, "com.quorvin.corvel://invite/u1?token=a%20b&address=192.168.1.20%3A7349&key=key-_1&pin=0f6ce874");
    EXPECT_EQ(Parse(link), FriendInviteLinkData("u1", "a b", server));
    EXPECT_EQ(
        FriendInviteLink::TryParseServer(Uri::TryParse("com.quorvin.corvel://server?address=[::1]:7349&key=k&pin=ab")),
        (LinkedServer{"[::1]:7349", "k", "ab"}));
    // A server is named only with the key that it asks for.
    EXPECT_FALSE(FriendInviteLink::TryParseServer(Uri::TryParse("com.quorvin.corvel://server?address=h:1&pin=ab")));
    EXPECT_FALSE(Parse("https://h/i/abc?token=t")->Server);
}

} // namespace
} // namespace Corvel
