#include "engine/render/Rendering.h"
#include "engine/render/device/BackgroundCompiler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Corvel {
namespace {

bool WaitFor(const CompileProgress& progress) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!progress.IsDone() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return progress.IsDone();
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

} // namespace
} // namespace Corvel
