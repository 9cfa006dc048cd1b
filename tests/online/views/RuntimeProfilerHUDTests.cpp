/*
 * Runs the profiler overlay through the engine's frame loop and judges it by the text on the
 * canvas. Metrics recorded before the view exists must still appear, a tap must empty them, and F2
 * must take the whole text away.
 */
#include "engine/canvas/CanvasQuery.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "online/views/profiler/RuntimeProfilerHUD.h"
#include "support/Finger.h"
#include "support/Gallery.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::HasSubstr;
using ProfilerOverlay = Gallery;

std::string ShownText() {
    std::string shown;
    for (const auto& entry : CanvasQuery::Texts()) {
        shown += entry.text;
    }
    return shown;
}

TEST_F(ProfilerOverlay, ReportsFramesAndMetricsUntilClearedOrHidden) {
    RuntimeProfilerHUD::RecordCustomMetric("Early", 1.5);
    RuntimeProfilerHUD::RecordCustomMetric("Early", 0.5);
    Node::Create("Profiler").Add<RuntimeProfilerHUD>();
    const Handle<Node> second = Node::Create("Second").Add<RuntimeProfilerHUD>().Owner();
    {
        const auto scope = RuntimeProfilerHUD::Scope("Scoped");
    }
    // This one frame lasts two real seconds, yet the reading below stays at 60 throughout, so it
    // must not reach the minimum.
    Engine::RunFrame(/*realSeconds=*/2.f);
    RunFrames(3);
    EXPECT_FALSE(second);
    EXPECT_THAT(ShownText(), HasSubstr("FPS: 60 (min 60 max 60)"));
    // The two early samples fall in one frame, so they are summed: 1.5 + 0.5 = 2.000, with n=2.
    EXPECT_THAT(ShownText(), HasSubstr("Early: l 2.000 | avg 2.000 | min 2.000 | max 2.000 | n=2.00/frame"));
    EXPECT_LT(ShownText().find("Early"), ShownText().find("Scoped"));
    Shoot("profiler");

    EXPECT_TRUE(Finger::Tap("ClearMetrics"));
    RunFrames();
    EXPECT_THAT(ShownText(), HasSubstr("(none)"));

    Input::PostKey(Key::F2, true);
    RunFrames(2);
    EXPECT_EQ(ShownText(), "");
}

} // namespace
} // namespace Corvel
