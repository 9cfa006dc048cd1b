#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/data/DateTime.h"
#include "engine/data/Preferences.h"
#include "engine/data/TimeSpan.h"
#include "engine/net/Reachability.h"
#include "engine/object/Object.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "sdk/core/async/BackOff.h"
#include "sdk/core/async/CancellationConsentRequest.h"
#include "sdk/core/async/LruCache.h"
#include "sdk/core/async/ReaderWriterLockExecutor.h"
#include "sdk/core/connectivity/ConnectivityProvider.h"
#include "sdk/core/connectivity/ConnectivityService.h"
#include "sdk/core/connectivity/IConnectivityService.h"
#include "sdk/core/diagnostics/LogContext.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/core/services/IDisposable.h"
#include "sdk/core/services/PackageRegistry.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "sdk/core/services/Result.h"
#include "sdk/core/time/TrustedTimeService.h"
#include "sdk/core/utils/Extensions.h"
#include "sdk/core/utils/ProfilerFrameData.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvel::Sdk {
namespace {

using SdkCore = EngineTest;

struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};

struct CountingClock final : IClock, IDisposable {
    int Disposals = 0;

    int Now() const override { return 7; }
    void Dispose() override { ++Disposals; }
};

TEST_F(SdkCore, TheLocatorCreatesLazilyAndDisposesOnce) {
    using Services = QuorvinTallixServices;
    EXPECT_THROW(Services::Get<IClock>(), std::logic_error);
    Services::Add<IClock, CountingClock>(ServiceLifeCycle::Singleton);
    EXPECT_FALSE(Services::TryGet<IClock>());
    const auto clock = std::dynamic_pointer_cast<CountingClock>(Services::Get<IClock>());
    EXPECT_EQ(Services::TryGet<IClock>(), clock);
    EXPECT_THROW(Services::Add(std::shared_ptr<IClock>(clock)), std::invalid_argument);

    Services::DisposeAll();
    EXPECT_TRUE(Services::Remove<IClock>());
    EXPECT_FALSE(Services::Remove<IClock>());
    EXPECT_EQ(clock->Disposals, 1);

    Services::Add<IClock, CountingClock>(ServiceLifeCycle::Transient);
    EXPECT_NE(Services::Get<IClock>(), Services::Get<IClock>());
}

template <char Letter, int Rank>
struct TestPackage final : IPackage {
    explicit TestPackage(std::string& order) : Order(order) {}

    std::string Name() const override { return {Letter}; }
    int Priority() const override { return Rank; }
    void Initialize() override { Order += Letter == 'x' ? throw std::runtime_error("broken") : Letter; }
    void Shutdown() override {}

    std::string& Order;
};

struct RecordingAdapter final : ILogAdapter {
    LogChannelType ChannelFilter() const override { return LogChannelType::Remote; }
    void Write(LogVerbosity, std::string_view, std::string_view message) override { Lines.emplace_back(message); }

    std::vector<std::string> Lines;
};

TEST_F(SdkCore, CategoriesWriteByVerbosityAndChannel) {
    LogContext context("Pkg");
    const LogCategory& all = context.GetOrCreateCategory("Net").Reference();
    EXPECT_EQ(&context.GetOrCreateCategory("Net").Reference(), &all);
    EXPECT_EQ(all.Name(), "Pkg.Net");
    all.Debug("unfiltered");
    EXPECT_TRUE(WasLogged("Pkg.Net: unfiltered"));

    auto service = std::make_shared<DiagnosticsService>(LogSettings{.Verbosity = LogVerbosity::Warning});
    const auto adapter = std::make_shared<RecordingAdapter>();
    service->Adapters.push_back(adapter);
    QuorvinTallixServices::Add(service);
    all.InfoTag("t", "quiet");
    all.WarnTag("t", "loud");
    const LogCategory& remote = context.GetOrCreateCategory("Up", LogChannelType::Remote).Reference();
    remote.Warn("far");
    EXPECT_FALSE(WasLogged("quiet"));
    EXPECT_TRUE(WasLogged("Pkg.Net: [t] loud"));
    EXPECT_FALSE(WasLogged("far"));
    EXPECT_EQ(adapter->Lines, (std::vector<std::string>{"Pkg.Net: [t] loud", "Pkg.Up: far"}));
}

TEST_F(SdkCore, TheSdkLogObeysTheStoredLevelAndModules) {
    QuorvinLog::LogWarning(Module::ADS, "T", "a warning");
    QuorvinLog::LogError(Module::ADS, "T", "an error");
    EXPECT_FALSE(WasLogged("a warning"));
    EXPECT_TRUE(TakeError("QuorvinTallix/ADS/T: an error"));

    Preferences::SetInt("QuorvinLogFilter", static_cast<int>(Module::PRIVACY));
    QuorvinLog::LogError(Module::ADS, "T", "filtered out");
    QuorvinLog::Log(Module::PRIVACY, "T", "an assert", QuorvinLogLevel::Assert);
    EXPECT_FALSE(WasLogged("filtered out"));
    EXPECT_FALSE(WasLogged("an assert"));

    QuorvinLog::SetLogLevel(QuorvinLogLevel::Log);
    QuorvinLog::LogDebug(Module::PRIVACY, "T", "a detail");
    EXPECT_TRUE(WasLogged("QuorvinTallix/PRIVACY/T: a detail"));
    QuorvinLog::RuntimeQuorvinLogEnabled = false;
    QuorvinLog::DebugLogError("bare");
    QuorvinLog::RuntimeQuorvinLogEnabled = true;
    EXPECT_FALSE(WasLogged("bare"));
}

TEST_F(SdkCore, PackagesStartInOrderPastOneThatFails) {
    std::string order;
    PackageRegistry registry;
    registry.AddPackage(std::make_shared<TestPackage<'b', 1>>(order));
    registry.AddPackage(std::make_shared<TestPackage<'x', 0>>(order));
    registry.AddPackage(std::make_shared<TestPackage<'a', 1>>(order));
    registry.AddPackage(std::make_shared<TestPackage<'c', -1>>(order));
    registry.OnAllPackagesInitialized([&] { order += '!'; });
    registry.Initialize();
    registry.Initialize();
    EXPECT_EQ(order, "cab!");
    EXPECT_TRUE(TakeError("Failed to initialize package x"));
    EXPECT_TRUE(TakeError("some features might not work"));
}

TEST_F(SdkCore, AResultCarriesItsValueOrItsError) {
    const Result<int, NetworkState> failed =
        Error(NetworkState::Disconnected, std::make_exception_ptr(FileError("gone")));
    EXPECT_EQ(failed.TryGetValue(), nullptr);
    EXPECT_EQ(failed.GetError().ToString(), "Disconnected: \"gone\" (FileError)");
    EXPECT_EQ(*(Result<int, NetworkState>(3).TryGetValue()), 3);
    EXPECT_TRUE(Result<NetworkState>::Success().IsSuccess());
}

TEST_F(SdkCore, BackOffDelaysStayBetweenHalfTheBaseAndAGrowingCap) {
    BackOff backOff(5, 2000, 30000);
    for (const int cap : {2000, 4000, 8000, 16000, 30000}) {
        const int delay = backOff.TryDelay().value().Milliseconds;
        EXPECT_TRUE(delay >= 1000 && delay <= cap) << delay;
    }
    EXPECT_FALSE(backOff.TryDelay());
}

TEST_F(SdkCore, TheCacheDropsWhatIsLeastUsedOrExpired) {
    LruCache<std::string, int> cache(2, TimeSpan::FromSeconds(1));
    cache.Set("a", 1);
    cache.Set("b", 2);
    EXPECT_EQ(cache.TryGet("a"), 1);
    cache.Set("c", 3);
    EXPECT_FALSE(cache.TryGet("b"));
    Clock::Advance(1);
    EXPECT_FALSE(cache.TryGet("a"));
}

Task<> WaitASecond(CancellationToken token) {
    return Wait::Seconds(1.f, token);
}

TEST_F(SdkCore, ASharedRequestLastsUntilItsLastCallerGivesUp) {
    CancellationConsentRequest<> request(WaitASecond, CancellationPolicy::CancelWhenAll);
    const std::array<CancellationSource, 2> callers;
    for (const CancellationSource& caller : callers) {
        request.TryRegisterCaller(caller.Token());
    }
    for (const CancellationSource& caller : callers) {
        EXPECT_TRUE(request.GetTask().IsPending());
        caller.Cancel();
        RunFrames();
    }
    EXPECT_EQ(request.GetTask().Status(), TaskStatus::Cancelled);
}

TEST_F(SdkCore, WritesTakeTurnsAndEndAtShutdown) {
    const auto executor = MakeRef<ReaderWriterLockExecutor>("Store", /*detectReentrance=*/true);
    EXPECT_THROW(
        Await(executor->ExecuteWriteAsync([&](CancellationToken) { return executor->ExecuteWriteAsync(WaitASecond); })),
        std::logic_error);

    const Task<> first = executor->ExecuteWriteAsync(WaitASecond);
    const Task<> second = executor->ExecuteWriteAsync(WaitASecond);
    const Task<> third = executor->ExecuteWriteAsync(WaitASecond);
    RunSeconds(1.5f);
    EXPECT_TRUE(first.IsCompleted() && second.IsPending());
    Await(executor->ShutdownAsync(5.f));
    EXPECT_EQ(third.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(Await(executor->ExecuteWriteAsync(WaitASecond)), std::logic_error);
}

TEST_F(SdkCore, AChangeOfConnectivityDuringAPauseComesOnResuming) {
    const auto service = MakeRef<ConnectivityService>(MakeRef<ApplicationReachabilityProvider>(0.1f));
    std::vector<NetworkState> heard;
    service->OnConnectivityChanged.Subscribe([&](NetworkState state) { heard.push_back(state); });
    Application::SetPaused(true);
    Reachability::SetOnline(false);
    RunSeconds(0.5f);
    EXPECT_TRUE(heard.empty());
    Application::SetPaused(false);
    RunSeconds(0.5f);
    EXPECT_EQ(heard, std::vector{NetworkState::Disconnected});
}

TEST_F(SdkCore, TrustedTimeFallsBackAndRunsThroughAPause) {
    LoopbackServer server;
    server.Serve("/v2/server_time", {.Body = R"({"epoch_seconds": 1000000})"});
    const auto time = MakeRef<TrustedTimeService>(nullptr, std::vector{server.Url("/missing")}, server.Url());
    EXPECT_EQ(time->Timestamp(), DateTime::UtcNow().ToUnixSeconds());
    ASSERT_TRUE(RunUntil([&] { return time->Trusted(); }, 1.f));
    EXPECT_TRUE(WasLogged(". Falling back."));
    Clock::Advance(600);
    EXPECT_EQ(time->Timestamp(), 1000600);
}

TEST(SdkExtensions, CapitalizingTakesTheFirstLetterOfAnyAlphabet) {
    EXPECT_EQ(Extensions::Capitalize("home"), "Home");
    EXPECT_EQ(Extensions::Capitalize("главная"), "Главная");
    EXPECT_EQ(Extensions::Capitalize("αρχική"), "Αρχική");
    EXPECT_EQ(Extensions::Capitalize("ホーム"), "ホーム");
    EXPECT_EQ(Extensions::Capitalize(""), "");
}

TEST(SdkExtensions, TruncationKeepsWholeCharacters) {
    EXPECT_EQ(Extensions::TruncateToBytes("日本語字", 7), "日本");
    EXPECT_EQ(Extensions::TruncateToBytes("abc", 3), "abc");

    ProfilerFrameData<BlittableString128, int> samples;
    const std::string fitting(127, 'a');
    EXPECT_TRUE(samples.Add({fitting}, 1));
    EXPECT_FALSE(samples.Add({fitting + "é"}, 2));
}

} // namespace

} // namespace Corvel::Sdk
