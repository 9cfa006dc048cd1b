#include "server/support/BareClient.h"
#include "server/support/HonestPlayers.h"
#include "server/support/OtherNetwork.h"
#include "server/support/RawHttp2.h"
#include "server/support/TestServer.h"
#include "wire/session.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

int Port(const TestServer& server) {
    return std::stoi(server.Url().substr(server.Url().rfind(':') + 1));
}

double MillisecondsOf(const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The owner of an account, on her own network, who signed in to her address there once and signs in by password with
/// what each sign-in there gave her device, as her game does.
class PasswordOwner {
public:
    static constexpr const char* Address = "owner@example.org";
    static constexpr const char* Password = "the owner's own password";

    explicit PasswordOwner(const TestServer& server)
        : _home(server.Url(), "127.0.0.3"), _client(_home.Url(), server.Key()) {
        BareClient device(_home.Url(), server.Key());
        device.SignIn("device-of-the-owner");
        server.LinkAddress(device, Address, Password);
        SignIn();
    }

    /// Signs in every `pace` for `during`.
    void SignInEvery(std::chrono::milliseconds pace, std::chrono::seconds during) {
        const auto end = std::chrono::steady_clock::now() + during;
        while (std::chrono::steady_clock::now() < end) {
            const auto next = std::chrono::steady_clock::now() + pace;
            ++_tries;
            bool in = false;
            _times.push_back(MillisecondsOf([&] { in = SignIn(); }));
            _succeeded += in;
            std::this_thread::sleep_until(next);
        }
    }

    /// The share of her sign-ins in `SignInEvery` that got in.
    double Share() const { return _tries == 0 ? 0 : double(_succeeded) / _tries; }
    /// How long they took, at the percentile.
    double Milliseconds(int percent) const { return Percentile(_times, percent); }

private:
    bool SignIn() {
        const auto reply = SignInByPassword(_client, Address, Password, _token);
        Wire::Session session;
        if (reply.Code != StatusCode::Ok || !session.ParseFromString(reply.Body)) {
            return false;
        }
        _token = session.device_token();
        return true;
    }

    const OtherNetwork _home;
    const BareClient _client;
    std::string _token;
    int _tries = 0;
    int _succeeded = 0;
    std::vector<double> _times;
};

/// Addresses that guess passwords at addresses without accounts, several tries at once each, until told to stop.
class Guessers {
public:
    Guessers(const TestServer& server, int addresses, int triesAtOnce) {
        for (int network = 0; network < addresses; ++network) {
            const auto& relay = *_networks.emplace_back(
                std::make_unique<OtherNetwork>(server.Url(), fmt::format("127.0.2.{}", network + 1)));
            for (int at = 0; at < triesAtOnce; ++at) {
                _clients.emplace_back(relay.Url(), server.Key());
            }
        }
    }

    void Start(std::vector<std::jthread>& threads, const std::atomic<bool>& stop) {
        for (std::size_t guesser = 0; guesser < _clients.size(); ++guesser) {
            threads.emplace_back([this, &stop, guesser] {
                for (int guess = 0; !stop; ++guess) {
                    SignInByPassword(_clients[guesser], fmt::format("nobody{}-{}@example.org", guesser, guess),
                                     "a guess");
                    ++Guesses;
                }
            });
        }
    }

    std::atomic<int> Guesses = 0;

private:
    std::vector<std::unique_ptr<OtherNetwork>> _networks;
    std::vector<BareClient> _clients;
};

/// 24 addresses guess passwords at addresses without accounts, four tries at once each, for 15 seconds, while the owner
/// of an account signs in by password from her own network every 0.3 s: the share of her sign-ins that get in.
void PasswordOwnerBesideGuessers(benchmark::State& state) {
    const TestServer server;
    PasswordOwner owner(server);
    int guesses = 0;
    for (auto _ : state) {
        Guessers guessers(server, 24, 4);
        std::atomic<bool> stop = false;
        std::vector<std::jthread> threads;
        guessers.Start(threads, stop);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        owner.SignInEvery(std::chrono::milliseconds(300), std::chrono::seconds(15));
        stop = true;
        threads.clear();
        guesses += guessers.Guesses;
    }
    state.counters["server_password_guesses_beside_owner"] = guesses;
    state.counters["server_password_owner_beside_guessers"] = owner.Share();
}
BENCHMARK(PasswordOwnerBesideGuessers)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// A stranger signs in to three accounts of his own in loops, two each, with their right passwords and the tokens that
/// prove his devices, each account from a network of its own, while 24 addresses guess passwords, four tries at once
/// each, for 15 seconds. Beside them the owner of an account signs in with her token every second, and a player on
/// another network calls Echo every 20 ms on a connection of its own: the share of the owner's sign-ins that get in,
/// and how long the server takes to answer the Echo.
void KnownDeviceOwnerBesideTokenLoops(benchmark::State& state) {
    constexpr int Accounts = 3;
    constexpr int LoopsOfEach = 2;
    const TestServer server;
    PasswordOwner owner(server);
    std::vector<std::unique_ptr<OtherNetwork>> networks;
    std::vector<std::string> tokens;
    for (int account = 0; account < Accounts; ++account) {
        const auto& network = *networks.emplace_back(
            std::make_unique<OtherNetwork>(server.Url(), fmt::format("127.0.4.{}", account + 1)));
        BareClient device(network.Url(), server.Key());
        device.SignIn(fmt::format("device-of-stranger-{}", account));
        const auto address = fmt::format("stranger{}@example.org", account);
        server.LinkAddress(device, address, "the stranger's own");
        Wire::Session session;
        session.ParseFromString(SignInByPassword(device, address, "the stranger's own").Body);
        tokens.push_back(session.device_token());
    }
    const std::string key = BareClient(server.Url(), server.Key()).Authorization;

    std::atomic<int> loopsIn = 0;
    std::vector<double> echoes;
    for (auto _ : state) {
        Guessers guessers(server, 24, 4);
        std::vector<BareClient> loopers;
        for (int loop = 0; loop < Accounts * LoopsOfEach; ++loop) {
            loopers.emplace_back(networks[loop / LoopsOfEach]->Url(), server.Key());
        }
        std::atomic<bool> stop = false;
        std::vector<std::jthread> threads;
        guessers.Start(threads, stop);
        for (int loop = 0; loop < Accounts * LoopsOfEach; ++loop) {
            threads.emplace_back([&, loop] {
                const int account = loop / LoopsOfEach;
                std::string own = tokens[account];
                Wire::Session signedIn;
                while (!stop) {
                    const auto reply = SignInByPassword(loopers[loop], fmt::format("stranger{}@example.org", account),
                                                        "the stranger's own", own);
                    if (reply.Code == StatusCode::Ok && signedIn.ParseFromString(reply.Body)) {
                        own = signedIn.device_token();
                        ++loopsIn;
                    }
                }
            });
        }
        threads.emplace_back([&] {
            // On a connection of its own, outside the gRPC runtime that the crowd's clients share in this process.
            RawHttp2 connection(Port(server), "127.0.0.5");
            if (!connection.Preface() || !connection.Send(RawHttp2::Settings, RawHttp2::Ack, 0, "")) {
                return;
            }
            const auto headers = Hpack().Call(Rpc::Echo.Path, key).Bytes();
            const auto message = RawHttp2::GrpcMessage("", false);
            for (uint32_t stream = 1; !stop; stream += 2) {
                const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
                echoes.push_back(MillisecondsOf([&] {
                    connection.SendRaw(RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream, headers) +
                                       RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, stream, message));
                    connection.ClosesWithin(stream, std::chrono::seconds(5));
                }));
                std::this_thread::sleep_until(next);
            }
        });
        std::this_thread::sleep_for(std::chrono::seconds(1));
        owner.SignInEvery(std::chrono::milliseconds(1000), std::chrono::seconds(15));
        stop = true;
        threads.clear();
    }
    state.counters["server_token_loops_signed_in"] = loopsIn.load();
    state.counters["server_known_device_owner_beside_token_loops"] = owner.Share();
    state.counters["server_known_device_owner_sign_in_p99_ms"] = owner.Milliseconds(99);
    state.counters["server_echo_p50_beside_hashing_ms"] = Percentile(echoes, 50);
    state.counters["server_echo_p99_beside_hashing_ms"] = Percentile(echoes, 99);
}
BENCHMARK(KnownDeviceOwnerBesideTokenLoops)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// An honest device's sign-ins, each on a connection that goes on showing the server key: their times.
std::vector<double> SignInTimes(const BareClient& client, const std::string& deviceId, int count) {
    Wire::AuthenticateDeviceRequest request;
    request.mutable_account()->set_id(deviceId);
    const auto body = request.SerializeAsString();
    std::vector<double> times;
    for (int signIn = 0; signIn < count; ++signIn) {
        times.push_back(MillisecondsOf([&] { client.Send(Rpc::AuthenticateDevice.Path, body); }));
    }
    return times;
}

/// One device signs in 100,000 times from four addresses, two connections each: an honest player's sign-in afterwards,
/// at the median, over a fresh server's.
void SignInAfterOneDevicesHundredThousandSignIns(benchmark::State& state) {
    constexpr int Tries = 100'000;
    constexpr int Addresses = 4;
    constexpr int ConnectionsOfEach = 2;
    constexpr int Honest = 400;
    const TestServer server;
    const OtherNetwork home(server.Url(), "127.0.0.3");
    const BareClient honest(home.Url(), server.Key());
    SignInTimes(honest, "device-of-ann", 20);
    const double fresh = Percentile(SignInTimes(honest, "device-of-ann", Honest), 50);
    double after = 0;
    std::atomic<int> signedIn = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<OtherNetwork>> networks;
        std::vector<BareClient> strangers;
        for (int address = 0; address < Addresses; ++address) {
            const auto& network = *networks.emplace_back(
                std::make_unique<OtherNetwork>(server.Url(), fmt::format("127.0.5.{}", address + 1)));
            for (int connection = 0; connection < ConnectionsOfEach; ++connection) {
                strangers.emplace_back(network.Url(), server.Key());
            }
        }
        Wire::AuthenticateDeviceRequest request;
        request.mutable_account()->set_id("device-of-a-looper");
        const auto body = request.SerializeAsString();
        std::atomic<int> sent = 0;
        {
            std::vector<std::jthread> threads;
            for (const auto& stranger : strangers) {
                threads.emplace_back([&] {
                    while (sent++ < Tries) {
                        signedIn += stranger.Send(Rpc::AuthenticateDevice.Path, body).Code == StatusCode::Ok;
                    }
                });
            }
        }
        after = Percentile(SignInTimes(honest, "device-of-ann", Honest), 50);
    }
    state.counters["server_sign_in_fresh_p50_ms"] = fresh;
    state.counters["server_sign_in_after_100k_p50_ms"] = after;
    state.counters["server_100k_sign_ins_signed_in"] = signedIn.load();
    state.counters["server_sign_in_over_fresh_after_100k_sign_ins"] = fresh == 0 ? 0 : after / fresh;
}
BENCHMARK(SignInAfterOneDevicesHundredThousandSignIns)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
