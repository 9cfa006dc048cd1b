#include "server/support/BusyServer.h"

#include "server/support/BareClient.h"
#include "server/support/TestServer.h"
#include "wire/session.pb.h"

#include <fmt/format.h>

#include <chrono>
#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

/// More players than the network may have tries waiting, so that each place that comes free is taken at once.
constexpr int Players = 6;
/// Accounts that each player signs in to in turn, so that what one account may be signed in to in an hour lasts.
constexpr int AccountsOfEach = 4;
constexpr const char* Password = "a busy player's password";

} // namespace

BusyServer::BusyServer(const TestServer& server) {
    // Every account first: a link with a password is hashed too, and would find the server busy.
    std::vector<std::vector<std::string>> signIns(Players);
    for (int player = 0; player < Players; ++player) {
        for (int account = 0; account < AccountsOfEach; ++account) {
            const std::string address = fmt::format("busy{}-{}@example.org", player, account);
            BareClient owner(server.Url(), server.Key());
            owner.SignIn(fmt::format("device-of-busy-player-{}-{}", player, account));
            server.LinkAddress(owner, address, Password);
            Wire::AuthenticateEmailRequest signIn;
            signIn.mutable_account()->set_email(address);
            signIn.mutable_account()->set_password(Password);
            signIns[player].push_back(signIn.SerializeAsString());
        }
    }
    for (auto& bodies : signIns) {
        _players.emplace_back([this, client = BareClient(server.Url(), server.Key()), bodies = std::move(bodies)] {
            for (std::size_t turn = 0; !_stop; ++turn) {
                if (client.Send(Rpc::AuthenticateEmail.Path, bodies[turn % bodies.size()]).Code == StatusCode::Ok) {
                    ++_signedIn;
                }
            }
        });
    }
    // Until the hashes have been taken over and over: from then on each place that comes free is taken again at once.
    while (_signedIn < Players) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

BusyServer::~BusyServer() {
    _stop = true;
    _players.clear();
}

} // namespace Corvel::Server
