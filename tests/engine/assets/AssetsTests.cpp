/*
 * Follows assets from registration through loading, waiting and release, including cancelled and
 * failed waits. The fixture's loader writes its run count into the asset's bytes, so a test can
 * tell a shared load from a repeated one.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/scene/Component.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

struct Lamp : Component {
    static Ref<Lamp> Build(Node& parent) {
        Draft root(parent, "Lamp");
        return root.Wake(root->Add<Lamp>());
    }
};

struct Bell : Component {};

class AssetsTest : public EngineTest {
protected:
    AssetsTest() {
        Assets::Register("note", [this] { return MakeRef<FileAsset>(std::to_string(++_loads)); });
    }

    int _loads = 0;
};

TEST_F(AssetsTest, HandlesShareOneLoadUntilTheLastIsReleased) {
    auto awaited = Assets::LoadAsync<FileAsset>("note");
    EXPECT_FALSE(awaited.IsDone());
    auto blocking = Assets::Load<FileAsset>("note");
    EXPECT_EQ(Await(awaited.WaitAsync()), blocking.Result());

    // One handle is still held, so the asset must outlive this release by more than the frames run
    // here.
    awaited.Release();
    RunFrames(2);
    EXPECT_TRUE(Assets::IsLoaded("note"));
    blocking.Release();
    RunFrames(2);
    EXPECT_FALSE(Assets::IsLoaded("note"));
    // "2" shows that both earlier handles shared the first run and that the full release forced
    // another.
    EXPECT_EQ(Await(Assets::LoadAsync<FileAsset>("note").WaitAsync())->Bytes, "2");
}

TEST_F(AssetsTest, CancellingEndsTheWaitButNotTheLoad) {
    const CancellationSource source;
    const auto handle = Assets::LoadAsync<FileAsset>("note");
    const auto wait = handle.WaitAsync(source.Token());
    source.Cancel();
    // Only the wait is cancelled; the handle is still held, and its load finishes on the next
    // frame.
    EXPECT_THROW(Await(wait), OperationCancelled);
    RunFrames();
    EXPECT_EQ(handle.Status(), AssetStatus::Succeeded);
}

TEST_F(AssetsTest, FailuresAreLoggedAndThrownToTheWaiter) {
    Assets::RegisterFile("lost", "no/such.file");
    // One key was never registered, the other names a file that does not exist; both must log an
    // error containing the key.
    for (const char* key : {"unknown", "lost"}) {
        EXPECT_THROW(Await(Assets::LoadAsync<FileAsset>(key).WaitAsync()), AssetError);
        EXPECT_TRUE(TakeError(key));
    }
    // This key loads, but as a FileAsset, so asking for another type throws.
    EXPECT_THROW(Await(Assets::LoadAsync<TemplateAsset>("note").WaitAsync()), AssetError);
}

TEST_F(AssetsTest, TemplatesBuildInstancesOfTheirOwnType) {
    Assets::RegisterTemplate("lamp", Lamp::Build);
    const auto lamps = Assets::Load<TemplateAsset>("lamp").Result();
    Node& room = Node::Create("Room");
    EXPECT_TRUE(lamps->Instantiate<Lamp>(room)->HasWoken());
    EXPECT_THROW(lamps->Instantiate<Bell>(room), AssetError);
    // Only the lamp remains: the mismatched request must not leave its instance under the room.
    EXPECT_EQ(room.ChildCount(), 1);
}

} // namespace
} // namespace Corvel
