/*
 * Exercises loading by lease, the sorting of download failures, retried preloads and the
 * prewarming of bundles. Loads of one asset share it through leases, and it is unloaded when the
 * last of them ends. Download errors are sorted by whether they can be retried and whether they
 * are critical. The preloader and the prewarm step used here fail on purpose, to show when the
 * code around them tries again, gives up or moves on.
 */
#include "core/assets/AssetLoadErrors.h"
#include "core/assets/AssetsPreloader.h"
#include "core/assets/AssetsProvider.h"
#include "core/assets/BundlesPrewarmController.h"
#include "engine/assets/Assets.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

using enum WebRequestOutcome;

struct Jingle final : Object {};

class AssetLeaseTest : public EngineTest {
protected:
    AssetLeaseTest() {
        Assets::Register("jingle", [] { return MakeRef<Jingle>(); });
    }

    Ref<AssetsProvider<Jingle>> _provider = MakeRef<AssetsProvider<Jingle>>();
};

TEST_F(AssetLeaseTest, AssetGoesWithTheLastLeaseAndSurvivesACancelledLoad) {
    // Two loads of the same asset are under way together, and only the first carries the token.
    // Cancelling it must not take the second one down.
    const CancellationSource impatient;
    const auto cancelled = _provider->LoadAsset("jingle", impatient.Token());
    const auto load = _provider->LoadAsset("jingle");
    impatient.Cancel();
    EXPECT_EQ(cancelled.Status(), TaskStatus::Cancelled);

    const AssetLease<Jingle> lease = Await(load);
    AssetLease<Jingle> shared = lease.Share();
    lease.Dispose();
    // Disposing a second time must not end the shared lease as well: one lease gives up its hold
    // only once.
    lease.Dispose();
    // Frames are run before the check, so that an unload put off to a later frame would be
    // noticed.
    RunFrames();
    EXPECT_TRUE(shared.Asset());
    EXPECT_TRUE(Assets::IsLoaded("jingle"));
    shared = {};
    RunFrames();
    EXPECT_FALSE(Assets::IsLoaded("jingle"));
}

TEST_F(AssetLeaseTest, ReportsAFailureOnceAndEndsLeasesWhenDisposed) {
    EXPECT_FALSE(Await(_provider->LoadAsset("nothing")).IsValid());
    // Counted after the first failure, so a repeated report by the provider would add a second
    // line to the one expected.
    const int errors = Log::ErrorCount();
    EXPECT_FALSE(Await(_provider->LoadAsset("nothing")).IsValid());
    EXPECT_EQ(Log::ErrorCount(), errors + 1) << "only the catalogue's own line";
    EXPECT_TRUE(TakeError("nothing"));

    const AssetLease<Jingle> lease = Await(_provider->LoadAsset("jingle"));
    // The provider ends leases that are still held, and sharing an ended lease gives another
    // invalid one and does not load the asset again.
    _provider->Dispose();
    EXPECT_FALSE(lease.IsValid());
    EXPECT_FALSE(lease.Share().IsValid());
}

TEST(AssetLoadErrorsTest, SortsFailures) {
    // The two answers are independent. A protocol error is judged by its status: 408 and 500 may
    // be retried, 499 may not. A connection error is judged by its text: an aborted request can be
    // retried and is not critical, while an unknown one is the reverse.
    const struct {
        WebRequestResult Request;
        bool IsRetryable;
        bool IsCritical;
    } cases[] = {
        {{ProtocolError, 408}, true, true},
        {{ProtocolError, 499}, false, true},
        {{ProtocolError, 500}, true, true},
        {{DataProcessingError, 0, "", true}, false, true},
        {{ConnectionError, 0, "Request aborted"}, true, false},
        {{ConnectionError, 0, "Out of memory"}, false, false},
        {{ConnectionError, 0, "Unknown"}, false, true},
    };
    for (const auto& [request, isRetryable, isCritical] : cases) {
        const auto failure = std::make_exception_ptr(AssetDownloadError(request));
        EXPECT_EQ(AssetLoadErrors::IsRetryable(failure), isRetryable) << request.ToString();
        EXPECT_EQ(AssetLoadErrors::IsCritical(failure), isCritical) << request.ToString();
    }
}

struct FailingPreloader final : AssetsPreloader {
    Task<std::int64_t> GetDownloadSize(std::string) override {
        ++Attempts;
        // The co_return below is never reached, but it makes this function a coroutine, so the
        // exception ends up in the task and is not thrown at the caller.
        throw AssetDownloadError({ProtocolError, 503});
        co_return 0;
    }
    int Attempts = 0;
};

using AssetPreloadTest = EngineTest;

TEST_F(AssetPreloadTest, WaitsOfflineWithoutCountingThenGivesUpAfterSixAttempts) {
    const auto preloader = MakeRef<FailingPreloader>();
    Reachability::SetOnline(false);
    const Task<bool> preload = preloader->PreloadWithRetries("far", {});
    // Being offline for 12 seconds causes no further attempts: the loop waits for the connection
    // after the first failure.
    RunSeconds(12.f);
    EXPECT_EQ(preloader->Attempts, 1);

    Reachability::SetOnline(true);
    const float start = Time::UnscaledNow();
    EXPECT_FALSE(Await(preload, 170.f));
    // One attempt made offline, which is not counted, plus the six that are.
    EXPECT_EQ(preloader->Attempts, 7);
    // The time is measured from going online, so the lower bound covers the waits between the
    // counted attempts and not the offline part.
    EXPECT_GE(Time::UnscaledNow() - start, 77.5f);
    EXPECT_TRUE(TakeError("503"));
}

struct SlowStep final : BundlePrewarmer {
    bool CanPrewarm() override { return true; }
    Task<> Prewarm(CancellationToken token) override {
        co_await Delay(0.5f, token);
        throw std::runtime_error("no bundle");
    }
};

TEST_F(AssetPreloadTest, PrewarmGoesOnAfterAFailingStep) {
    Node& node = Node::Create("Prewarm");
    auto& controller = node.Add<BundlesPrewarmController>();
    controller.AddPrewarmer(node.Add<SlowStep>());
    // A null step is accepted and adds nothing to the run.
    controller.AddPrewarmer(nullptr);
    controller.AddPrewarmer(node.Add<SlowStep>());
    controller.StartPrewarm();
    Await(controller.WaitForPrewarm());
    // The steps run one after the other and each waits half a second before it throws, so 2 x 500
    // ms gives 1000. Had the first failure ended the run, it would be about 500.
    EXPECT_NEAR(controller.PrewarmDurationMilliseconds(), 1000, 60);
    EXPECT_TRUE(TakeError("Failed to prewarm SlowStep: no bundle"));
}

} // namespace

} // namespace Corvel
