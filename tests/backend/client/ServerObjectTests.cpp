#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/client/transport/NakamaServer.h"
#include "engine/runtime/Application.h"
#include "sdk/core/time/ITrustedTimeService.h"
#include "support/EngineTest.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvel::Backend {
namespace {

constexpr std::int64_t Now = 1'800'000'000;

// Both methods give the same fixed instant, which makes the "sentat" header predictable.
struct FixedClock final : Sdk::ITrustedTimeService {
    DateTime UtcNow() override { return DateTime::FromUnixSeconds(Now); }
    std::int64_t Timestamp() const override { return Now; }
};

/// Answers nothing; the tests only look at which channels were opened and closed.
struct IdleChannel final : Channel {
    explicit IdleChannel(std::string url) : Url(std::move(url)) {}

    // Throws straight at the caller, since this is no coroutine and no Task comes into being.
    Task<std::string> CallAsync(UnaryCall) override { throw RpcError(RpcStatus::Unavailable, "idle"); }
    void Shutdown() override { IsShutDown = true; }

    std::string Url;
    bool IsShutDown = false;
};

/// An adapter whose readiness waits until the test opens the gate.
struct GatedClient final : NakamaClientBase {
    Task<> InitializeAsync(NakamaServer& server) override { return InitializeAfterTheGate(server); }

    // A coroutine of its own because it outlives the call that started it: the handle is copied
    // into its frame, where a plain reference might not last until the gate opens.
    Task<> InitializeAfterTheGate(Handle<NakamaServer> server) {
        co_await Gate.GetTask();
        // The base class marks the adapter ready, so IsReady stays false while the gate is shut.
        co_await NakamaClientBase::InitializeAsync(*server);
    }

    CompletionSource<> Gate;
};

struct BrokenClient final : NakamaClientBase {
    // Fails before there is a Task to await, so the server has to guard the call itself as well as
    // the waiting.
    Task<> InitializeAsync(NakamaServer&) override { throw std::runtime_error("broken adapter"); }
};

struct PlainClient final : NakamaClientBase {};

class ServerObjectTest : public EngineTest {
protected:
    // _channels is declared after _server and does not exist yet while the server is constructed;
    // the factory may run only later, when a start asks for a channel.
    ServerObjectTest()
        : _server(MakeRef<NakamaServer>(
              [this](const std::string& url) {
                  _channels.push_back(MakeRef<IdleChannel>(url));
                  return _channels.back();
              },
              std::make_shared<FixedClock>())) {}

    static NakamaEnvironmentDefinition At(std::string host) { return {std::move(host), "secret"}; }

    Ref<NakamaServer> _server;
    std::vector<Ref<IdleChannel>> _channels;
};

TEST_F(ServerObjectTest, AStartForTheSameServerIsJoinedAndOneForAnotherSupersedesIt) {
    const auto gated = MakeRef<GatedClient>();
    _server->RegisterClient(gated);
    const Task<> first = _server->InitializeAsync(At("http://127.0.0.1:1"));
    // Same address as the start in flight, so it joins that one and no second channel is opened.
    const Task<> joined = _server->InitializeAsync(At("http://127.0.0.1:1"));
    EXPECT_EQ(_channels.size(), 1u);

    const Task<> other = _server->InitializeAsync(At("http://127.0.0.1:2"));
    EXPECT_TRUE(TakeError("Superseding in-flight initialization."));
    // Gives the cancelled starts time to wind up; the gate is still shut, so they end without
    // their adapter.
    RunFrames(2);
    EXPECT_EQ(first.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(joined.Status(), TaskStatus::Cancelled);
    EXPECT_TRUE(_channels.at(0)->IsShutDown);

    // Releases whatever still waits at the shared gate, including what the superseded start left
    // there. The second channel must come through this open.
    gated->Gate.TrySetResult();
    Await(other);
    EXPECT_TRUE(gated->IsReady());
    EXPECT_EQ(_channels.size(), 2u);
    EXPECT_EQ(_channels.at(1)->Url, "http://127.0.0.1:2");
    EXPECT_FALSE(_channels.at(1)->IsShutDown);

    // Once started, a start does nothing more.
    EXPECT_TRUE(_server->InitializeAsync(At("http://127.0.0.1:3")).IsCompleted());
    EXPECT_EQ(_channels.size(), 2u);
}

TEST_F(ServerObjectTest, ABrokenAdapterNeitherStopsTheOthersNorFailsTheStart) {
    const auto plain = MakeRef<PlainClient>();
    _server->RegisterClient(MakeRef<BrokenClient>());
    _server->RegisterClient(plain);
    // An adapter type can be registered once; a second instance is refused.
    EXPECT_THROW(_server->RegisterClient(MakeRef<PlainClient>()), std::logic_error);

    Await(_server->InitializeAsync(At("http://127.0.0.1:1")));
    // Two messages: one for the adapter that failed, one that sums up the start.
    EXPECT_TRUE(TakeError("Failed to initialize client"));
    EXPECT_TRUE(TakeError("Failed to initialize some clients"));
    EXPECT_TRUE(plain->IsReady());
    EXPECT_TRUE(_server->GetChannel());
}

TEST_F(ServerObjectTest, AShutdownDuringTheStartCancelsItAndLeavesNoChannel) {
    const auto gated = MakeRef<GatedClient>();
    _server->RegisterClient(gated);
    const Task<> start = _server->InitializeAsync(At("http://127.0.0.1:1"));
    // The gate never opens in this test, so the shutdown cannot depend on the adapter finishing.
    _server->Shutdown();
    RunFrames(2);
    EXPECT_EQ(start.Status(), TaskStatus::Cancelled);
    EXPECT_FALSE(_server->GetChannel());
    EXPECT_TRUE(_channels.at(0)->IsShutDown);
    EXPECT_FALSE(_server->TryGetClient<GatedClient>());
}

TEST_F(ServerObjectTest, EveryCallCarriesItsHeadersAndOnlyTheCredentialsItNeeds) {
    using Entries = std::vector<CallMetadata::Entry>;
    // Compared as a list, so the order of the headers counts too.
    const Entries plain{{"version", Application::Version}, {"platform", "android"}, {"sentat", "1800000000"}};
    EXPECT_EQ(_server->GetUserMetadata().Entries(), plain);
    // An empty token is treated like none and adds no authorization header.
    EXPECT_EQ(_server->GetUserMetadata(std::string()).Entries(), plain);

    Entries bearer = plain;
    bearer.insert(bearer.begin(), {"authorization", "Bearer abc"});
    EXPECT_EQ(_server->GetUserMetadata("abc").Entries(), bearer);

    // Before any start there is no key yet, and the colon alone is encoded.
    EXPECT_EQ(_server->GetServerMetadata().Entries().front(), CallMetadata::Entry("authorization", "Basic Og=="));
    const Task<> start = _server->InitializeAsync(At("http://127.0.0.1:1"));
    // The key is in use as soon as the start has been called, before it completes. It is sent as a
    // user name with an empty password, hence the trailing colon in the encoded text.
    EXPECT_EQ(_server->GetServerMetadata().Entries().front(),
              CallMetadata::Entry("authorization", "Basic c2VjcmV0Og=="));
    // The authorization header and the three plain ones.
    EXPECT_EQ(_server->GetServerMetadata().Entries().size(), 4u);
    Await(start);
}

} // namespace
} // namespace Corvel::Backend
