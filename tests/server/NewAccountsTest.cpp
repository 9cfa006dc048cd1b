#include "server/ServerTest.h"
#include "server/core/Standing.h"
#include "server/support/CallingCrowd.h"
#include "server/support/LoopbackIpv6.h"
#include "server/support/ServerOfNetworks.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

using enum StatusCode;

/// New devices that sign up to the server from other networks.
class NewAccounts : public ServerOfNetworks {
protected:
    /// How the server answers a new device that signs up from there.
    BareClient::Reply SignUp(const std::string& from, const std::string& device) {
        return From(from).Send(Rpc::AuthenticateDevice.Path,
                               Wire::AuthenticateDeviceRequest(Text("account<id:'{}'>", device)).SerializeAsString());
    }

    /// How many of the devices sign up, from each of the networks in turn.
    int SignUps(const std::vector<std::string>& from, int each, const std::string& device) {
        int made = 0;
        for (std::size_t network = 0; network < from.size(); ++network) {
            for (int one = 0; one < each; ++one) {
                made += SignUp(from[network], fmt::format("{}-{}-{}", device, network, one)).Code == Ok;
            }
        }
        return made;
    }
};

/// Strangers use up their half of the new accounts of an hour, those shared and those kept for networks that made
/// none: a newcomer from a fresh network then meets only them, but one where a player of standing plays, such as a
/// sibling's first game at home beside the crowd's address, still starts, inside the bound in all.
TEST_F(NewAccounts, WhereAPlayerOfStandingPlaysANewcomerStartsThoughStrangersUsedUpTheHour) {
    Configure("new_accounts=40\nnetwork_new_accounts=3\n");
    PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-carol");
    // Fifteen shared, from addresses of the same /24 as her home; the five kept, each from a site of its own.
    std::vector<std::string> crowd;
    for (int address = 10; address < 22; ++address) {
        crowd.push_back(fmt::format("127.0.0.{}", address));
    }
    EXPECT_EQ(SignUps(crowd, 3, "flood"), 14) << "her own account took one";
    std::vector<std::string> sites;
    for (int site = 1; site <= 12; ++site) {
        sites.push_back(fmt::format("127.1.{}.1", site));
    }
    EXPECT_EQ(SignUps(sites, 1, "kept"), 5);
    const auto fresh = SignUp("127.2.0.1", "device-of-a-newcomer");
    EXPECT_EQ(fresh.Code, Unavailable);
    EXPECT_EQ(fresh.Reason, "busy");
    EXPECT_EQ(SignUp("127.0.0.9", "device-of-her-brother").Code, Ok);
    // Her home's own bound still holds it: three an hour, hers among them.
    EXPECT_EQ(SignUps({"127.0.0.9"}, 2, "her-household"), 1);
}

/// Strangers on the other lines of her provider's /48 use up the site's new accounts: her line, where she plays, is
/// counted apart, and her sister's first game there starts.
TEST_F(NewAccounts, StrangersOfHerSiteLeaveHerLineItsNewAccounts) {
    if (const auto whyNot = LoopbackIpv6::WhyNot(); !whyNot.empty()) {
        GTEST_SKIP() << "No IPv6 sources: " << whyNot;
    }
    Configure("wide_network_new_accounts=8\n");
    // Her line is the site's /56 number 7, its first /64 her phone's and the last the household's computer.
    PlayFrom(_server.Url(), _server.Key(), LoopbackIpv6::OfOneNetwork(56, 1, 0x407).front(), "device-of-dora");
    const auto strangers = LoopbackIpv6::OfOneNetwork(56, 10, 0x400);
    EXPECT_EQ(SignUps(strangers, 1, "stranger"), 7) << "her own account took one";
    EXPECT_EQ(SignUp(LoopbackIpv6::OfOneNetwork(56, 1, 0x401).front(), "one-more").Code, ResourceExhausted);
    EXPECT_EQ(SignUp(LoopbackIpv6::LastOf(56, 0x407), "device-of-her-sister").Code, Ok);
}

/// Strangers on many networks ask for codes to the address that a player is about to sign up with by mail, as many as
/// an address may be mailed in an hour: from her home, where she plays, her code still comes, and with it her account.
TEST_F(NewAccounts, StrangersWhoAskForCodesToHerAddressLeaveHerHomeItsCode) {
    Configure("");
    PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-erin");
    const auto askCode = [&](const std::string& from) {
        return From(from).Try(Rpc::AuthenticateEmailRequestCode, Text("email:'erin@example.org'"));
    };
    int mailed = 0;
    for (int network = 1; network <= 12; ++network) {
        mailed += askCode(fmt::format("127.3.{}.1", network)) == Ok;
    }
    EXPECT_EQ(mailed, 10);
    EXPECT_EQ(askCode("127.3.99.1"), ResourceExhausted);
    ASSERT_EQ(askCode("127.0.0.9"), Ok);
    const auto home = From("127.0.0.9");
    EXPECT_EQ(home.Try(Rpc::AuthenticateEmailVerifyCode,
                       Text("email:'erin@example.org' code:'{}'", _server.EmailCode("erin@example.org"))),
              Ok);
}

/// A stranger plays once with a free account from each of his lines, a dozen of them, IPv6 /56s of three /48s where
/// it can (IPv4 addresses of three /24s where not), so that each is lent a player's standing, and strangers elsewhere
/// use up their half of the hour's new accounts and codes. From each line's every /64 he then makes new accounts and
/// asks for codes: a line has at most a household's few, and his lines together no more than their prefixes' part of
/// what is kept for players; nothing passes the bound in all. A player's brother at her home still starts, and her
/// sister's code still comes.
TEST_F(NewAccounts, LinesThatFreeAccountsPlayedFromHaveAHouseholdsFewInsideTheBoundInAll) {
    constexpr int Bound = 60;
    Configure(fmt::format("new_accounts={0}\nnetwork_new_accounts=1000\nwide_network_new_accounts=1000\n"
                          "code_mails={0}\n",
                          Bound));
    // Each line is a list of its addresses, each in a network of 64 bits of its own where it has them.
    std::vector<std::vector<std::string>> lines;
    for (int line = 0; line < 12; ++line) {
        if (LoopbackIpv6::WhyNot().empty()) {
            lines.push_back(LoopbackIpv6::OfOneNetwork(56, 12, 0x500 + (line / 4) * 0x100 + line % 4));
        } else {
            lines.push_back({fmt::format("127.7.{}.{}", line / 4, 1 + line % 4)});
        }
    }
    int made = 0;
    int mailed = 0;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        PlayFrom(_server.Url(), _server.Key(), lines[line].front(), fmt::format("free-{}", line));
        ++made;
    }
    PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-fay");
    ++made;
    const auto askCode = [&](const std::string& from, const std::string& address) {
        return From(from).Try(Rpc::AuthenticateEmailRequestCode, Text("email:'{}'", address));
    };
    // Strangers of fresh sites use up their half of both bounds in all, the shared and the kept.
    for (int site = 1; site <= 60; ++site) {
        made += SignUp(fmt::format("127.1.{}.1", site), fmt::format("crowd-{}", site)).Code == Ok;
        mailed += askCode(fmt::format("127.1.{}.1", site), fmt::format("crowd{}@example.org", site)) == Ok;
    }
    ASSERT_EQ(SignUp("127.2.0.1", "device-of-a-newcomer").Reason, "busy");
    ASSERT_EQ(askCode("127.2.0.1", "newcomer@example.org"), ResourceExhausted);
    EXPECT_EQ(made, Standing::ShareOf(Standing::Level::None, Bound));
    EXPECT_EQ(mailed, Standing::ShareOf(Standing::Level::None, Bound));

    int madeByLines = 0;
    int mailedToLines = 0;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        int madeHere = 0;
        int mailedHere = 0;
        for (int one = 0; one < 12; ++one) {
            const auto& from = lines[line][one % lines[line].size()];
            const auto reply = SignUp(from, fmt::format("line-{}-{}", line, one));
            madeHere += reply.Code == Ok;
            EXPECT_TRUE(reply.Code == Ok || reply.Reason == "busy") << reply.Body;
            mailedHere += askCode(from, fmt::format("line{}-{}@example.org", line, one)) == Ok;
        }
        EXPECT_LE(madeHere, Standing::Household) << "from " << lines[line].front();
        EXPECT_LE(mailedHere, Standing::Household) << "from " << lines[line].front();
        madeByLines += madeHere;
        mailedToLines += mailedHere;
    }
    // Three sites, each a quarter of what players have above strangers at most.
    const auto playersPart =
        Standing::ShareOf(Standing::Level::Played, Bound) - Standing::ShareOf(Standing::Level::None, Bound);
    EXPECT_GT(madeByLines, 0);
    EXPECT_LE(madeByLines, 3 * (playersPart / 4));
    EXPECT_LE(mailedToLines, 3 * (playersPart / 4));
    EXPECT_EQ(SignUp("127.0.0.9", "device-of-her-brother").Code, Ok);
    EXPECT_EQ(askCode("127.0.0.9", "sister-of-fay@example.org"), Ok);
    EXPECT_LE(made + madeByLines + 1, Bound);
    EXPECT_LE(mailed + mailedToLines + 1, Bound);
}

} // namespace
} // namespace Corvel::Server
