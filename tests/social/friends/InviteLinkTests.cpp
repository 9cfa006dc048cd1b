/*
 * Covers the links that carry a friend invitation, the address of a server, or both. Most tests
 * build a link or take one as text, let Uri::TryParse split it, and compare what FriendInviteLink
 * reads from it. The last two go through tables of addresses, for what is accepted as a server and
 * for what is reachable from this computer alone. Parsing returns an empty optional for a link
 * that does not fit, so malformed text needs no separate handling.
 */
#include "engine/data/Strings.h"
#include "social/deeplinks/FriendInviteLink.h"
#include "support/EngineTest.h"

#include <optional>
#include <string>

namespace Corvel {
namespace {

using InviteLinkTest = EngineTest;

std::optional<FriendInviteLinkData> Parse(std::string_view link) {
    // The result of Uri::TryParse is passed on unchecked, so text that is no link at all also has
    // to come out as an empty optional.
    return FriendInviteLink::TryParse(Uri::TryParse(link));
}

TEST_F(InviteLinkTest, ALinkIsBuiltOnAClaimedHostWithItsTokenEncoded) {
    // The space and the slash in the token are escaped, since a raw slash or space could be
    // misread in a link. An empty token leaves out the whole query.
    EXPECT_EQ(FriendInviteLink::Build("corvel.invalid", "u1", "a b/c"), "https://corvel.invalid/i/u1?token=a%20b%2Fc");
    EXPECT_EQ(FriendInviteLink::Build("corvel.invalid", "u1", ""), "https://corvel.invalid/i/u1");
    EXPECT_EQ(FriendInviteLink::DefaultHost(), FriendInviteLink::ClaimedHosts().front());
    // A host that is not claimed is not taken over from the link: the default one is given
    // instead.
    EXPECT_EQ(FriendInviteLink::ExtractHost("https://elsewhere.example/i/u1?token=t"), FriendInviteLink::DefaultHost());
    const std::string claimed = FriendInviteLink::ClaimedHosts().back();
    EXPECT_EQ(FriendInviteLink::ExtractHost("https://" + claimed + "/x"), claimed);
    // Only percent codes are decoded. A literal plus stays a plus and does not become a space, as
    // it would in form data.
    EXPECT_EQ(FriendInviteLink::ExtractToken("https://h/i/u?token=a%2Bb+c"), "a+b+c");
    EXPECT_EQ(FriendInviteLink::ExtractToken("not a link"), std::nullopt);
}

TEST_F(InviteLinkTest, InvitationLinksAreReadOnAnyHostAndOthersAreNot) {
    struct Case {
        const char* Link;
        std::optional<FriendInviteLinkData> Expected;
    };
    // The id is the segment after "i" or "invite", at any depth and with or without a slash at the
    // end. The first of two tokens wins, and the marker is matched by case, so "/I/abc" is no
    // invitation.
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
    // An empty token is kept apart from a missing one when links are compared, but neither counts
    // as having a token.
    EXPECT_FALSE(Parse("https://h/i/abc?token=")->HasToken());
}

TEST_F(InviteLinkTest, ALinkOfAKnownServerNamesItAndOpensTheGame) {
    const LinkedServer server{"192.168.1.20:7349", "key-_1", "0f6ce874"};
    const std::string link = FriendInviteLink::Build(server, "u1", "a b");
    // An invitation escapes the colon of the address as %3A, while a server's own link below
    // prints the address as it is. Both forms must be read back to the same server.
    EXPECT_EQ(link, "com.quorvin.corvel://invite/u1?token=a%20b&address=192.168.1.20%3A7349&key=key-_1&pin=0f6ce874");
    EXPECT_EQ(Parse(link), FriendInviteLinkData("u1", "a b", server));
    EXPECT_EQ(
        FriendInviteLink::TryParseServer(Uri::TryParse("com.quorvin.corvel://server?address=[::1]:7349&key=k&pin=ab")),
        (LinkedServer{"[::1]:7349", "k", "ab"}));
    // A server's own link, as the server prints it, and read back.
    const std::string own = FriendInviteLink::Build(LinkedServer{"[::1]:7349", "k+1", "ab"});
    // The plus in the key has to be escaped here, even though the colons and brackets of the
    // address are not.
    EXPECT_EQ(own, "com.quorvin.corvel://server?address=[::1]:7349&key=k%2B1&pin=ab");
    EXPECT_EQ(FriendInviteLink::TryParseServer(Uri::TryParse(own)), (LinkedServer{"[::1]:7349", "k+1", "ab"}));
    // A server is named only with the key that it asks for.
    EXPECT_FALSE(FriendInviteLink::TryParseServer(Uri::TryParse("com.quorvin.corvel://server?address=h:1&pin=ab")));
    // An ordinary web invitation leaves the server empty, so callers must check for it.
    EXPECT_FALSE(Parse("https://h/i/abc?token=t")->Server);
}

// A link comes from outside, and its address is shown to the player before anything else happens.
TEST_F(InviteLinkTest, AServersAddressIsAHostOrAnIpAddressAndAPort) {
    struct Case {
        std::string_view Address;
        bool IsGood;
    };
    // A port runs from 1 to 65535 without leading zeros, and an IPv6 address needs its brackets.
    // Names made of numbers must be a full IPv4 address, so "1.2.3" fails. Letters beyond ASCII
    // are refused, though their "xn--" form passes. The literal with \xBC is split in two because
    // the "c" after it would be read as another hex digit.
    for (const Case& each : std::initializer_list<Case>{
             {"127.0.0.1:7349", true},
             {"play.example.org:443", true},
             {"my-box:1", true},
             {"[::1]:65535", true},
             {"[2001:db8::7]:7349", true},
             {"xn--bcher-kva.example:7349", true},
             {"127.0.0.1", false},
             {"127.0.0.1:", false},
             {"127.0.0.1:0", false},
             {"127.0.0.1:65536", false},
             {"127.0.0.1:07349", false},
             {"127.0.0.1:73a9", false},
             {"999.1.1.1:7349", false},
             {"1.2.3:7349", false},
             {"user@host:7349", false},
             {"host/path:7349", false},
             {"ho st:7349", false},
             {"host\t:7349", false},
             {"evil\u202Egro.example:7349", false},
             {"b\xC3\xBC"
              "cher.example:7349",
              false},
             {"-host:7349", false},
             {"host-:7349", false},
             {"a..b:7349", false},
             {":7349", false},
             {"[::1:7349", false},
             {"[nothost]:7349", false},
             {"::1:7349", false},
         }) {
        SCOPED_TRACE(each.Address);
        EXPECT_EQ(FriendInviteLink::IsServerAddress(each.Address), each.IsGood);
        // The address is escaped so that a space or a tab reaches the address check instead of
        // breaking the link around it.
        const std::string link =
            "com.quorvin.corvel://server?address=" + Strings::EscapeUrl(std::string(each.Address)) + "&key=k&pin=ab";
        const auto uri = Uri::TryParse(link);
        EXPECT_EQ(FriendInviteLink::TryParseServer(uri).has_value(), each.IsGood);
        // This holds for bad addresses too, so a caller can tell a link to an unusable server from
        // a link that is about something else.
        EXPECT_TRUE(FriendInviteLink::NamesServer(uri));
    }
    // The key and the fingerprint are plain text too.
    EXPECT_FALSE(FriendInviteLink::TryParseServer(Uri::TryParse("com.quorvin.corvel://server?address=h:1&key=a%0Ab")));
    // %E2%80%AE is U+202E, which reverses the direction of the text after it. It is found only if
    // the check runs on the decoded value.
    EXPECT_FALSE(FriendInviteLink::TryParseServer(
        Uri::TryParse("com.quorvin.corvel://server?address=h:1&key=k&pin=a%E2%80%AEb")));
    EXPECT_FALSE(FriendInviteLink::NamesServer(Uri::TryParse("com.quorvin.corvel://invite/u1?token=t")));
}

// The server that comes with the installed game listens on this computer's loopback alone: a friend elsewhere who
// opened its link would be sent to their own computer.
TEST_F(InviteLinkTest, AServerOnTheLoopbackIsForThisComputerAlone) {
    for (const auto& [address, isHereOnly] : std::initializer_list<std::pair<std::string_view, bool>>{
             {"127.0.0.1:7349", true},
             {"127.4.5.6:1", true},
             {"localhost:7349", true},
             {"LocalHost:7349", true},
             {"game.localhost:7349", true},
             {"[::1]:7349", true},
             {"[::ffff:127.0.0.1]:7349", true},
             {"192.168.1.20:7349", false},
             {"10.0.0.127:7349", false},
             {"128.0.0.1:7349", false},
             {"play.example.org:443", false},
             {"localhost.example.org:7349", false},
             {"[2001:db8::1]:7349", false},
             {"[::ffff:192.168.1.20]:7349", false},
         }) {
        SCOPED_TRACE(address);
        EXPECT_EQ(FriendInviteLink::IsOnThisComputerOnly(address), isHereOnly);
    }
}

} // namespace
} // namespace Corvel
