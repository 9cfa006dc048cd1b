#include "engine/async/JobQueue.h"
#include "engine/platform/window/GlSurface.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/BackgroundCompiler.h"
#include "engine/render/device/GpuMesh.h"
#include "engine/render/device/GpuTexture.h"
#include "engine/render/device/GraphicsDevice.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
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

/// Helpers slow to start, and then unable to, once `opened` is ready: what waits for them is let go, and the device
/// draws it itself.
std::function<std::vector<HelperContext>()> HelpersThatGiveUpOn(std::shared_future<void> opened, std::size_t count) {
    return [opened = std::move(opened), count] {
        return std::vector<HelperContext>(count, HelperContext{.bind =
                                                                   [opened] {
                                                                       opened.wait();
                                                                       return false;
                                                                   },
                                                               .unbind = [] {}});
    };
}

/// The headless device, given `count` such helpers, which wait until `opening` is kept.
GraphicsDevice& DeviceWithHelpersThatWaitFor(std::promise<void>& opening, std::size_t count) {
    GlSurface::EnsureHeadless();
    GraphicsDevice& device = *GraphicsDevice::Current();
    device.SetHelperSource(HelpersThatGiveUpOn(opening.get_future().share(), count));
    return device;
}

/// Quads drawn by the headless device into a small target of their own, opaque or blended: two states, in a start of
/// their own without helpers.
struct QuadDrawer {
    GraphicsDevice& device = (GlSurface::EnsureHeadless(), *GraphicsDevice::Current());
    Ref<Material> opaque = Material::Create("unlit");
    Ref<Material> blended = Material::Create("unlit");
    RenderTexture target{8, 8, 24, 1};

    QuadDrawer() {
        blended->SetBlend(BlendMode::Alpha);
        device.SetHelperSource(nullptr);
    }

    void DrawBoth() {
        Draw(*opaque);
        Draw(*blended);
    }

    void Draw(const Material& material) {
        const Corvel::Draw each{.mesh = Mesh::Quad().Get(), .material = &material};
        device.Execute(&target, std::array{&each}, Rendering::Globals());
    }
};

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

TEST(BackgroundCompiler, ANewStateIsDrawnWithTheFirstTriangleOfItsSubMeshAlone) {
    Mesh mesh;
    std::vector<Vector3> positions;
    for (int vertex = 0; vertex < 8; ++vertex) {
        positions.emplace_back(static_cast<float>(vertex), 0.f, 0.f);
    }
    mesh.Set(positions, std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 5, 2, 7, 1, 3, 6});
    const std::vector<SubMesh> parts{{.firstIndex = 0, .indexCount = 6}, {.firstIndex = 6, .indexCount = 6}};
    mesh.SetSubMeshes(parts);

    const GpuMesh::Copy copy = GpuMesh::Copy::FirstTriangleOf(mesh, 1);
    EXPECT_EQ(copy.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(copy.range.firstIndex, 0);
    EXPECT_EQ(copy.range.indexCount, 3);
    const std::size_t stride = mesh.Stride(0);
    ASSERT_EQ(copy.streams[0].size(), 3 * stride);
    for (const auto [corner, vertex] : {std::pair{0, 5}, {1, 2}, {2, 7}}) {
        Vector3 position;
        std::memcpy(&position, copy.streams[0].data() + corner * stride, sizeof position);
        EXPECT_EQ(position.x, static_cast<float>(vertex)) << "corner " << corner;
    }
    EXPECT_EQ(copy.layout.size(), mesh.Layout().size());
}

// The window marks the driver's cache filled on this, and the next start then compiles without helpers: a start cut
// off while they still had work must leave the mark unset.
TEST(BackgroundCompiler, TheStartCountsAsCompiledOnlyOnceItGaveAllAndTheHelpersAreDone) {
    std::promise<void> opening;
    GraphicsDevice& device = DeviceWithHelpersThatWaitFor(opening, 2);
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

// A helper binds a job's textures by name, when it comes to the job: a name freed before then would be bound as
// whatever texture takes it next, or, taken by none, made into a new texture that nobody deletes.
TEST(BackgroundCompiler, ATextureThatAWaitingJobBindsKeepsItsNameUntilTheJobIsLetGo) {
    std::promise<void> opening;
    GraphicsDevice& device = DeviceWithHelpersThatWaitFor(opening, 1);
    const Ref<Material> material = Material::Create("unlit");
    Ref<Texture> texture = MakeRef<Texture>(4, 4);
    material->SetMainTexture(texture);
    const RenderTexture target(32, 32, 24, 1);
    const CompileProgress progress = device.CompileAhead(std::span(&material, 1), target);
    const unsigned name = GpuTexture::Of(*texture).Name();
    ASSERT_FALSE(progress.IsDone());

    // The material that the device holds for the job no longer holds the texture.
    material->SetMainTexture(nullptr);
    texture = nullptr;
    device.Execute(nullptr, {}, Rendering::Globals());
    EXPECT_EQ(glIsTexture(name), GL_TRUE) << "deleted while the job waits";

    opening.set_value();
    ASSERT_TRUE(WaitFor(progress));
    device.Execute(nullptr, {}, Rendering::Globals());
    EXPECT_EQ(glIsTexture(name), GL_FALSE) << "kept after the job was let go";
}

// What the last start drew goes to the helpers at once. A frame that draws it waits for them, unless it is the frame's
// first and no helper has begun it: then the device takes it back and draws it itself, beside the helpers.
TEST(BackgroundCompiler, AStateGivenAheadIsTakenBackByTheFrameThatDrawsItFirstBeforeAHelperBeginsIt) {
    QuadDrawer quads;
    GraphicsDevice& device = quads.device;
    quads.DrawBoth();
    device.FinishCompilingAhead();
    ASSERT_NE(device.StartStatesSoFar(), nullptr);
    StartStates lastStart = *device.StartStatesSoFar();
    ASSERT_EQ(lastStart.first.size(), 2);

    std::promise<void> opening;
    DeviceWithHelpersThatWaitFor(opening, 1);
    device.CompileStatesAhead(std::move(lastStart));
    device.FinishCompilingAhead();
    const auto started = std::chrono::steady_clock::now();
    quads.Draw(*quads.opaque);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "it waited for the helper";
    EXPECT_FALSE(device.HasCompiledAhead()) << "the other state still waits for the helper";

    opening.set_value();
    EXPECT_TRUE(WaitFor([&] { return device.HasCompiledAhead(); }));
}

// The next start's helpers draw these first: what this one drew until it had given all it compiles ahead.
TEST(DrawState, TheDeviceKeepsEachStateThatTheStartDrewOnceInTheOrderFirstDrawn) {
    QuadDrawer quads;
    GraphicsDevice& device = quads.device;
    quads.DrawBoth();
    quads.Draw(*quads.opaque);
    EXPECT_EQ(device.StartStatesSoFar(), nullptr) << "the start may draw more";

    device.FinishCompilingAhead();
    quads.Draw(*Material::Create("sprite"));
    quads.Draw(*quads.blended);
    const StartStates* states = device.StartStatesSoFar();
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(states->first.size(), 2);
    EXPECT_EQ(states->first[0].pipeline.blend, BlendMode::Opaque);
    EXPECT_EQ(states->first[1].pipeline.blend, BlendMode::Alpha);
    ASSERT_EQ(states->later.size(), 1);
    EXPECT_EQ(states->later[0].shader, "sprite");

    const StartStates read = StartStates::FromText(states->ToText() + "a line of another build\n");
    EXPECT_EQ(read.ToText(), states->ToText());
}

TEST(BackgroundCompiler, AWaitingJobIsTakenOutOfTheQueueOnlyOnce) {
    JobQueue<int> queue;
    for (const int job : {1, 2, 3}) {
        queue.Push(job);
    }
    const auto isTwo = [](int job) { return job == 2; };
    EXPECT_EQ(queue.TakeFirst(isTwo), 2);
    EXPECT_EQ(queue.TakeFirst(isTwo), std::nullopt);
    EXPECT_EQ(queue.TakeAll(), (std::deque<int>{1, 3}));
}

} // namespace
} // namespace Corvel
