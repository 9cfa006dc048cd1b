#include "engine/data/Json.h"
#include "engine/net/FramedSocket.h"
#include "engine/net/Tls.h"
#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "wire/session.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;

using Served = ServedProcess;

bool SignsIn(const ServerProcess& server, const std::string& device) {
    Wire::AuthenticateDeviceRequest request;
    request.mutable_account()->set_id(device);
    return BareClient(server.Url, server.Key).Try(Rpc::AuthenticateDevice, request) == StatusCode::Ok;
}

/// A server whose soft and hard limits of open files are 256, as on many systems, takes 356 silent connections from
/// 40 addresses, which stay open: the seconds until a new client signs in again.
void BackendAfterAFlood(benchmark::State& state) {
    constexpr int Limit = 256;
    constexpr double Most = 60;
    const Served served(std::to_string(Limit));
    SignsIn(served.Process, "device-of-ann");
    double seconds = Most;
    for (auto _ : state) {
        Flood flood(FloodAddresses(40), served.Port());
        flood.Open(Limit + 100);
        const auto start = Clock::now();
        while (!SignsIn(served.Process, "device-of-ann") &&
               std::chrono::duration<double>(Clock::now() - start).count() < Most) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["server_flood_connections_refused"] = flood.Refused();
    }
    state.counters["server_serves_again_after_flood_s"] = seconds;
}
BENCHMARK(BackendAfterAFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// One address keeps open every connection that the backend and the rooms let it, and a new one for each that they
/// close, while players of another address sign in to both, 30 times: the share of those sign-ins that succeed.
void SignInsBesideAnAddressThatHoldsAllItCan(benchmark::State& state) {
    constexpr int Tries = 30;
    const Served served("256");
    BareClient ann(served.Process.Url, served.Process.Key);
    ann.SignIn("device-of-ann");
    int succeeded = 0;
    for (auto _ : state) {
        Flood backend({"127.0.1.1"}, served.Port());
        Flood rooms({"127.0.1.1"}, served.RoomsPort());
        backend.HoldAllItCan();
        rooms.HoldAllItCan();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto address = FramedSocket::SplitAddress(served.Process.RoomsAddress).value();
        for (int round = 0; round < Tries; ++round) {
            // Another player's device signs in to the backend: a device keeps only its latest sessions, so ann's
            // own sign-ins, 30 of them, would end the session whose token she shows the rooms.
            const bool backendTook = SignsIn(served.Process, "device-of-bob");
            FramedSocket socket;
            Tls::ServerTrust trust(address.first, served.Process.Fingerprint, /*trustsFirstContact=*/false);
            bool roomsTook = socket.Connect(served.Process.RoomsAddress, std::chrono::seconds(5)) ==
                                 FramedSocket::ConnectResult::Connected &&
                             socket.SecureAsClient(trust, std::chrono::seconds(5));
            const auto parameters = Json::MakeObject({{"userId", Json(ann.UserId)}, {"token", Json(ann.Token)}});
            roomsTook = roomsTook &&
                        socket.Send(Json::MakeObject(
                                        {{"op", Json("auth")}, {"userId", Json(ann.UserId)}, {"params", parameters}})
                                        .Dump());
            const auto answer = roomsTook ? socket.Receive() : std::nullopt;
            roomsTook = answer && Json::Parse(*answer)["op"].AsString() == "authed";
            succeeded += backendTook && roomsTook;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        state.counters["server_flooding_address_held"] = backend.Held() + rooms.Held();
    }
    state.counters["server_second_address_sign_ins"] = double(succeeded) / Tries;
}
BENCHMARK(SignInsBesideAnAddressThatHoldsAllItCan)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// 2,000 gRPC channels to the backend, each through TLS and one call, then idle: what they cost the server, and what
/// of it it still holds a few seconds after they closed.
void IdleTlsChannels(benchmark::State& state) {
    constexpr int Count = 2000;
    constexpr auto Settle = std::chrono::seconds(8);
    const Served served;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long before = served.Process.ResidentKib();
    long held = before;
    long after = before;
    for (auto _ : state) {
        {
            std::vector<std::unique_ptr<BareClient>> idle;
            for (int index = 0; index < Count; ++index) {
                idle.push_back(std::make_unique<BareClient>(served.Process.Url, served.Process.Key));
                if (idle.back()->Try(Rpc::Echo) != StatusCode::Ok) {
                    state.SkipWithError("the backend refused an idle channel");
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::seconds(2));
            held = served.Process.ResidentKib();
        }
        std::this_thread::sleep_for(Settle);
        after = served.Process.ResidentKib();
    }
    state.counters["server_2000_idle_tls_mb"] = double(held - before) / 1024;
    state.counters["server_2000_idle_tls_kept_mb"] = double(after - before) / 1024;
}
BENCHMARK(IdleTlsChannels)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
