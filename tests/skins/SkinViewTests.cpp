#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/text/Localization.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialConfig.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialController.h"
#include "skins/SkinsTest.h"
#include "skins/generator/CharacterGenerator.h"
#include "skins/generator/CharacterMeshes.h"
#include "skins/generator/RecipeBook.h"
#include "skins/view/CharacterBody.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

#include <optional>
#include <set>
#include <utility>

namespace Corvel {

namespace {

class SkinViews : public SkinsTest {
protected:
    SkinViews() { Start(); }

    Handle<SkinView> Show(std::string_view id = "CUBE") {
        const auto config = Assets::Load<SkinViewConfig>(_skins->GetSkinById(id)->GetSkinAssets());
        return config.Result()->Instantiate(Node::Create("Holder"));
    }
};

TEST_F(SkinViews, EveryLookIsGeneratedWithinItsSizeAndItsBudget) {
    std::set<std::string> names;
    for (const SkinLook& look : SkinCatalogue::Shipped().Looks()) {
        SCOPED_TRACE(look.Style.Name);
        EXPECT_TRUE(names.insert(look.Style.Name).second);
        const Ref<Mesh> mesh = MakeRef<CharacterMeshes>(look.Style)->Get(SkinLODType::Low);
        EXPECT_NEAR(mesh->GetBounds().max.y, 1.8f, 0.6f);
        EXPECT_LT(mesh->GetBounds().Size().x, 2.6f);
        EXPECT_LT(mesh->Indices().size() / 3, 6000u);
    }
    for (const Ref<SkinModel>& skin : _skins->AllSkinsIncludingNonPurchasable()) {
        for (const Ref<SkinOutfitData>& outfit : skin->SkinOutfits() | std::views::drop(1)) {
            EXPECT_TRUE(Localization::HasTerm(outfit->NameKey) && Localization::HasTerm(outfit->DescriptionKey));
        }
    }
}

TEST_F(SkinViews, AFaultyRecipeIsRefused) {
    RecipeBook book;
    book.Read("[loop]\nuse loop");
    for (const char* line : {"blob 1", "box 1 1", "ball 1 sideways", "use nothing", "use loop"}) {
        EXPECT_THROW(CharacterGenerator::Generate(book, {.Recipe = {line}}, 1.f), RecipeError) << line;
    }
}

TEST_F(SkinViews, TheLowestLevelKeepsOnlyItsMesh) {
    const Handle<SkinView> view = Show("ROBOT");
    view->SetSkinLOD(SkinLODType::Low);
    view->SetSkinLOD(SkinLODType::Low);
    RunFrames(2);
    ASSERT_EQ(view->AllSkinnedMeshRenderers().size(), 1u);
    EXPECT_TRUE(view->SkinRenderer()->GetMesh());
    EXPECT_FALSE(view->SoftbodySkinTransform() || view->Owner().GetInChildren<Animator>());
    EXPECT_FALSE(view->PlayCelebration());
}

TEST_F(SkinViews, ItRunsAgainAfterLeavingTheView) {
    const Handle<SkinView> view = Show();
    const Handle<Animator> animator = view->Owner().GetInChildren<Animator>();
    view->SetIsInGameplay(true);
    for (const bool isInView : {true, false, true}) {
        view->SetSoftbodyInView(isInView);
        RunFrames(3);
        EXPECT_EQ(view->SkinRenderer()->IsActiveAndEnabled(), isInView);
    }
    EXPECT_TRUE(animator->IsInState("Move"));
    EXPECT_TRUE(view->PlayCelebration());
    RunSeconds(0.3f);
    EXPECT_TRUE(animator->IsInState("Celebrate"));
    RunSeconds(1.4f);
    EXPECT_TRUE(animator->IsInState("Move"));
}

/// Moves its node somewhere else once a frame, late, after every body has had its turn.
class LateMover final : public Component {
public:
    std::optional<Vector3> to;

private:
    int UpdateOrder() const override { return 5000; }
    void OnLateUpdate() override {
        if (to) {
            Owner().SetPosition(*std::exchange(to, std::nullopt));
        }
    }
};

// Off the screen a body is left as it is, however far it goes, and it lives again as soon as a camera could see it,
// also when the camera only comes to it after the body's turn in the frame.
TEST_F(SkinViews, ABodyNoCameraCouldSeeWaitsUntilOneCould) {
    const Handle<SkinView> view = Show("ROBOT");
    view->SetSkinLOD(SkinLODType::Low);
    Node& holder = *view->Owner().Parent();
    holder.SetPosition({500.f, 0.f, 10.f});
    const Handle<Node> eye = Node::Create("Eye");
    eye->Add<Camera>().SetOrthographic(true);
    auto& mover = eye->Add<LateMover>();
    view->Owner().GetInChildren<CharacterBody>()->SetCullingReach(holder, 2.f);
    const auto pose = [&view] { return view->SkinRenderer()->Properties().GetVector("_Pose"); };
    RunFrames(2);

    const Vector4 unseen = pose();
    for (int frame = 0; frame < 5; ++frame) {
        holder.SetPosition(holder.Position() + Vector3(3.f, 0.f, 0.f));
        RunFrames(1);
        EXPECT_EQ(pose(), unseen);
    }
    mover.to = Vector3(holder.Position().x, 0.f, 0.f);
    RunFrames(1);
    const Vector4 caughtUp = pose();
    EXPECT_NE(caughtUp, unseen);
    RunFrames(1);
    EXPECT_NE(pose(), caughtUp);

    eye->SetPosition({});
    RunFrames(2);
    const Vector4 goneAgain = pose();
    RunFrames(1);
    EXPECT_EQ(pose(), goneAgain);
}

TEST_F(SkinViews, AFlashEndsDarkHoweverItEnds) {
    const Handle<SkinView> view = Show();
    const auto intensity = [&view] { return view->SkinRenderer()->Properties().GetFloat("_BlinkIntensity"); };
    EXPECT_FLOAT_EQ(view->Blink(BlinkSettings::Power(0.4f, 1.f, 3)).Duration(), 1.2f);
    const Tween endless = view->Blink(BlinkSettings::Power(0.4f, 1.f, -1));
    RunSeconds(1.4f);
    EXPECT_GT(intensity(), 0.9f);
    endless.Kill();
    EXPECT_EQ(intensity(), 0.f);
}

TEST_F(SkinViews, MechanicsAreUndoneAndNothingOutlivesTheView) {
    Destroy(Show()->Owner().Parent());
    RunFrames(2);
    const std::size_t objects = Object::LiveCount();

    const Handle<SkinView> view = Show();
    view->SetIsInGameplay(true);
    view->CaptureRestPose();
    Tween::Scale(view->MechanicSkinTransform(), 3.f, 1.f);
    RunSeconds(0.3f);
    view->RestoreRestPose();
    RunFrames(2);
    EXPECT_EQ(view->MechanicSkinTransform().LocalScale(), Vector3(1.f));

    view->ApplyUIRenderQueue(4);
    EXPECT_NE(Material::Shared("character")->Queue(), SkinView::UiRenderQueue);
    view->PlayExplodeAnimation();
    Destroy(view->Owner().Parent());
    RunFrames(3);
    EXPECT_EQ(Object::LiveCount(), objects);
}

} // namespace

TEST_F(SkinViews, SwitchedOffTheMatchMaterialLeavesAViewAsItIs) {
    const Handle<SkinView> view = Show();
    const auto replacer = MakeRef<ReplaceCharacterMaterialController>();
    const auto material = [&] { return view->SkinRenderer()->GetMaterial(); };
    const Ref<Material> shipped = material();
    replacer->ApplyUi(*view);
    const Ref<Material> menus = material();
    ASSERT_NE(menus, shipped);

    Features().ReplaceCharacterMaterial.Config().IsEnabled = false;
    replacer->ApplyGameplay(*view);
    EXPECT_EQ(material(), menus);

    Features().ReplaceCharacterMaterial.Config().IsEnabled = true;
    replacer->ApplyGameplay(*view);
    EXPECT_NE(material(), menus);
    EXPECT_NE(material(), shipped);
}

} // namespace Corvel
