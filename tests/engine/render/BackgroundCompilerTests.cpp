#include "engine/platform/window/GlSurface.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/BackgroundCompiler.h"
#include "engine/render/device/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace Corvel {
namespace {

bool WaitFor(const std::function<bool()>& isDone) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!isDone() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return isDone();
}

bool WaitFor(const CompileProgress& progress) {
    return WaitFor([&] { return progress.IsDone(); });
}

TEST(BackgroundCompiler, JobsAreLetGoWhenNoHelperCanTakeItsContext) {
    std::vector<HelperContext> helpers(2, HelperContext{.bind = [] { return false; }, .unbind = [] {}});
    BackgroundCompiler compiler(std::move(helpers));
    const auto left = std::make_shared<std::atomic<int>>(3);
    const CompileProgress progress(left);
    for (int job = 0; job < 3; ++job) {
        compiler.Add({.left = left});
    }
    EXPECT_TRUE(WaitFor(progress)) << "jobs given before and after the helpers gave up";
    EXPECT_FALSE(compiler.HasHelpers());
    EXPECT_TRUE(CompileProgress().IsDone()) << "with no helpers at all";
}

// The window marks the driver's cache filled on this, and the next start then compiles without helpers: a start cut
// off while they still had work must leave the mark unset.
TEST(BackgroundCompiler, TheStartCountsAsCompiledOnlyOnceItGaveAllAndTheHelpersAreDone) {
    GlSurface::EnsureHeadless();
    GraphicsDevice& device = *GraphicsDevice::Current();
    std::promise<void> opening;
    const std::shared_future<void> opened = opening.get_future().share();
    device.SetHelperSource([opened] {
        // Slow to start, and then unable to: what waits for them is let go, and the device draws it itself.
        return std::vector<HelperContext>(2, HelperContext{.bind =
                                                               [opened] {
                                                                   opened.wait();
                                                                   return false;
                                                               },
                                                           .unbind = [] {}});
    });
    const Ref<Material> material = Material::Create("unlit");
    const RenderTexture target(32, 32, 24, 1);
    const CompileProgress progress = device.CompileAhead(std::span(&material, 1), target);
    EXPECT_FALSE(progress.IsDone());
    EXPECT_FALSE(device.HasCompiledAhead()) << "the start may give more";

    device.FinishCompilingAhead();
    EXPECT_FALSE(device.HasCompiledAhead()) << "a job still waits for the helpers";

    opening.set_value();
    EXPECT_TRUE(WaitFor(progress));
    EXPECT_TRUE(WaitFor([&] { return device.HasCompiledAhead(); }));
}

} // namespace
} // namespace Corvel
