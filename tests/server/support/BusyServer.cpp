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

/// More networks than the server hashes passwords for at once, so that each hash it frees is taken at once.
constexpr int Networks = 3;
constexpr int PlayersOnEach = 3;
constexpr const char* Password = "a busy player's password";

} // namespace

BusyServer::BusyServer(const TestServer& server) {
    // Every account first: a link with a password is hashed too, and would find the server busy.
    std::vector<std::string> signIns;
    for (int network = 0; network < Networks; ++network) {
        const auto& relay = *_networks.emplace_back(
            std::make_unique<OtherNetwork>(server.Url(), fmt::format("127.0.0.{}", 200 + network)));
        const std::string address = fmt::format("busy{}@example.org", network);
        BareClient owner(relay.Url(), server.Key());
        owner.SignIn(fmt::format("device-of-busy-player-{}", network));
        server.LinkAddress(owner, address, Password);
        Wire::AuthenticateEmailRequest signIn;
        signIn.mutable_account()->set_email(address);
        signIn.mutable_account()->set_password(Password);
        signIns.push_back(signIn.SerializeAsString());
    }
    for (int network = 0; network < Networks; ++network) {
        for (int player = 0; player < PlayersOnEach; ++player) {
            _players.emplace_back(
                [this, client = BareClient(_networks[network]->Url(), server.Key()), body = signIns[network]] {
                    while (!_stop) {
                        if (client.Send(Rpc::AuthenticateEmail.Path, body).Code == StatusCode::Ok) {
                            ++_signedIn;
                        }
                    }
                });
        }
    }
    // Until the hashes have been taken over and over: from then on each that comes free is taken again at once.
    while (_signedIn < 2 * Networks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

BusyServer::~BusyServer() {
    _stop = true;
    _players.clear();
}

} // namespace Corvel::Server
