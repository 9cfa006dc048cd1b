#include "server/support/BareClient.h"
#include "server/support/OtherNetwork.h"
#include "server/support/TestServer.h"
#include "wire/session.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

BareClient::Reply SignInByPassword(const BareClient& client, const std::string& address, const std::string& password,
                                   const std::string& deviceToken = {}) {
    Wire::AuthenticateEmailRequest request;
    request.mutable_account()->set_email(address);
    request.mutable_account()->set_password(password);
    request.set_device_token(deviceToken);
    return client.Send(Rpc::AuthenticateEmail.Path, request.SerializeAsString());
}

/// 24 addresses guess passwords at addresses without accounts, four tries at once each, for 15 seconds, while the owner
/// of an account signs in by password from her own network every 0.3 s, as her game does, with what its last sign-in
/// there kept: the share of her sign-ins that get in.
void PasswordOwnerBesideGuessers(benchmark::State& state) {
    constexpr int Addresses = 24;
    constexpr int TriesAtOnce = 4;
    constexpr auto Flood = std::chrono::seconds(15);
    constexpr auto Pace = std::chrono::milliseconds(300);
    const TestServer server;
    const std::string address = "owner@example.org";
    const std::string password = "the owner's own password";
    const OtherNetwork home(server.Url(), "127.0.0.3");
    const BareClient owner(home.Url(), server.Key());
    {
        BareClient device(home.Url(), server.Key());
        device.SignIn("device-of-the-owner");
        server.LinkAddress(device, address, password);
    }
    Wire::Session session;
    session.ParseFromString(SignInByPassword(owner, address, password).Body);
    std::string token = session.device_token();

    int tries = 0;
    int succeeded = 0;
    std::atomic<int> guesses = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<OtherNetwork>> networks;
        std::vector<BareClient> guessers;
        for (int network = 0; network < Addresses; ++network) {
            const auto& relay = *networks.emplace_back(
                std::make_unique<OtherNetwork>(server.Url(), fmt::format("127.0.2.{}", network + 1)));
            for (int at = 0; at < TriesAtOnce; ++at) {
                guessers.emplace_back(relay.Url(), server.Key());
            }
        }
        std::atomic<bool> stop = false;
        std::vector<std::jthread> threads;
        for (std::size_t guesser = 0; guesser < guessers.size(); ++guesser) {
            threads.emplace_back([&, guesser] {
                for (int guess = 0; !stop; ++guess) {
                    SignInByPassword(guessers[guesser], fmt::format("nobody{}-{}@example.org", guesser, guess),
                                     "a guess");
                    ++guesses;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto end = std::chrono::steady_clock::now() + Flood;
        while (std::chrono::steady_clock::now() < end) {
            const auto next = std::chrono::steady_clock::now() + Pace;
            const auto reply = SignInByPassword(owner, address, password, token);
            ++tries;
            if (reply.Code == StatusCode::Ok && session.ParseFromString(reply.Body)) {
                ++succeeded;
                token = session.device_token();
            }
            std::this_thread::sleep_until(next);
        }
        stop = true;
        threads.clear();
    }
    state.counters["server_password_guesses_beside_owner"] = guesses.load();
    state.counters["server_password_owner_beside_guessers"] = tries == 0 ? 0 : double(succeeded) / tries;
}
BENCHMARK(PasswordOwnerBesideGuessers)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
