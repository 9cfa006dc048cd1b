/*
 * Puts skins on nodes and checks what they become: generated meshes, projected decals, animator
 * states, material properties and culling. Show loads the view configuration of a skin and
 * instantiates it under a "Holder" node, so moving, scaling or destroying that parent acts on the
 * whole view. Frames are run between a change and the checks that wait for an update, while a few
 * checks read the result of a call at once. The culling tests read "_Pose" from the renderer's
 * properties to tell a body that runs from one that waits.
 */
#include "engine/animation/Animator.h"
#include "engine/math/Random.h"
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
#include "skins/generator/DecalProjector.h"
#include "skins/generator/RecipeBook.h"
#include "skins/view/CameraFacing.h"
#include "skins/view/CharacterBody.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

#include <functional>
#include <optional>
#include <set>
#include <utility>

namespace Corvel {

namespace {

class SkinViews : public SkinsTest {
protected:
    // The services are built before the test body begins, so feature values set there reach
    // controllers that already exist.
    SkinViews() { Start(); }

    // An id the controller does not know shows the cube instead of failing, so a mistyped id can
    // pass unnoticed. The configuration is held only until the return, so this helper does not
    // keep it loaded.
    Handle<SkinView> Show(std::string_view id = "CUBE") {
        const auto config = Assets::Load<SkinViewConfig>(_skins->GetSkinById(id)->GetSkinAssets());
        return config.Result()->Instantiate(Node::Create("Holder"));
    }
};

TEST_F(SkinViews, EveryLookIsGeneratedWithinItsSizeAndItsBudget) {
    std::set<std::string> names;
    for (const SkinLook& look : SkinCatalogue::Shipped().Looks()) {
        SCOPED_TRACE(look.Style.Name);
        // The insertion fails on a name already seen, which makes the style names unique across
        // the catalogue.
        EXPECT_TRUE(names.insert(look.Style.Name).second);
        const Ref<Mesh> mesh = MakeRef<CharacterMeshes>(look.Style)->Get(SkinLODType::Low);
        // The top of a figure may lie between 1.2 and 2.4.
        EXPECT_NEAR(mesh->GetBounds().max.y, 1.8f, 0.6f);
        EXPECT_LT(mesh->GetBounds().Size().x, 2.6f);
        // Three indices make a triangle, so a mesh at this level must stay below 18000 indices.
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
    // Reading accepts a section that uses itself; it is generating from it that must throw, or
    // "use loop" would expand without end.
    book.Read("[loop]\nuse loop");
    for (const char* line : {"blob 1", "box 1 1", "ball 1 sideways", "use nothing", "use loop"}) {
        EXPECT_THROW(CharacterGenerator::Generate(book, {.Recipe = {line}}, 1.f), RecipeError) << line;
    }
}

TEST(DecalProjection, ADecalLandsOnTheSolidsThatReachUnderItAndIsCutWhereItMisses) {
    // A flat square at one depth. Its corners run left, left, right, right, so vertices 0 and 1
    // lie on the left edge and 2 and 3 on the right one; the `landed` lists below rely on that
    // order.
    const auto square = [](float left, float right, float depth) {
        FigurePiece piece;
        for (const Vector2 corner :
             {Vector2(left, -1.f), Vector2(left, 1.f), Vector2(right, 1.f), Vector2(right, -1.f)}) {
            piece.vertices.push_back({.position = {corner.x, corner.y, depth}});
        }
        piece.indices = {0, 1, 2, 0, 2, 3};
        return piece;
    };
    const FigurePiece farAside = square(5.f, 6.f, 0.f);
    struct Case {
        const char* name;
        // The left edge of the solid, whose right edge stays at 3.
        float solidLeft;
        std::vector<bool> landed;
        std::size_t keptIndices;
    };
    // The decal spans -1 to 1. A solid from 0.99 reaches only the corners at x = 1, so vertices 2
    // and 3 land. Both triangles use vertex 0, which missed, so neither is kept and no index
    // remains. From 1.01 on the solid reaches no corner at all.
    const Case cases[] = {
        {"under all of it", -2.f, {true, true, true, true}, 6},
        {"reaching in at its edge", 0.99f, {false, false, true, true}, 0},
        {"beside it", 1.01f, {false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigurePiece decal = square(-1.f, 1.f, -1.f);
        decal.isDecal = true;
        // The piece that misses comes first, so the projector has to look past it to find the one
        // underneath.
        const FigurePiece pieces[] = {farAside, square(c.solidLeft, 3.f, 0.f)};
        DecalProjector::Project(decal, pieces, 0.01f);
        for (std::size_t i = 0; i < decal.vertices.size(); ++i) {
            // A corner that lands moves from depth -1 to the solid's 0 less the gap of 0.01, and
            // one that misses stays put. The vertices are all kept; cutting takes away indices
            // only.
            EXPECT_FLOAT_EQ(decal.vertices[i].position.z, c.landed[i] ? -0.01f : -1.f) << i;
        }
        EXPECT_EQ(decal.indices.size(), c.keptIndices);
    }
}

TEST_F(SkinViews, TheLowestLevelKeepsOnlyItsMesh) {
    const Handle<SkinView> view = Show("ROBOT");
    view->SetSkinLOD(SkinLODType::Low);
    // Asking for the level already set must change nothing.
    view->SetSkinLOD(SkinLODType::Low);
    RunFrames(2);
    ASSERT_EQ(view->AllSkinnedMeshRenderers().size(), 1u);
    EXPECT_TRUE(view->SkinRenderer()->GetMesh());
    EXPECT_FALSE(view->SoftbodySkinTransform() || view->Owner().GetInChildren<Animator>());
    // With no animator to play it, the celebration is declined by returning false.
    EXPECT_FALSE(view->PlayCelebration());
}

// A bot that comes back in a look that nobody wore meanwhile finds its character generated.
TEST_F(SkinViews, ALookShownAgainAfterItsConfigurationWentKeepsItsMeshes) {
    // Shows a look, takes its mesh and destroys the view again. The frame after Destroy lets the
    // view go before the next look is shown.
    const auto meshOf = [this](std::string_view id) {
        const Handle<SkinView> view = Show(id);
        RunFrames(2);
        const Ref<Mesh> mesh = view->SkinRenderer()->GetMesh();
        Destroy(view->Owner());
        RunFrames(1);
        return mesh;
    };
    // Holding this reference keeps the mesh alive, so no later mesh can take its address and the
    // pointer comparisons below mean what they say.
    const Ref<Mesh> first = meshOf("ROBOT");
    ASSERT_TRUE(first);
    // The configuration is gone by now, so a mesh that comes back must have been kept by something
    // else.
    EXPECT_FALSE(Assets::IsLoaded(_skins->GetSkinById("ROBOT")->GetSkinAssets().RuntimeKey));
    meshOf("CUBE");
    EXPECT_EQ(meshOf("ROBOT").Get(), first.Get());

    // A late match's bots are dealt some forty looks in turn, and come back in each.
    int others = 0;
    for (const Ref<SkinModel>& skin : _skins->AllSkinsIncludingNonPurchasable()) {
        // "ROBOT" is passed over, because showing it during the loop would make it a recent look
        // again and spoil the check.
        if (skin->Id() != "ROBOT" && others < 45) {
            meshOf(skin->Id());
            ++others;
        }
    }
    // Guards the check that follows: with a smaller catalogue the loop would show fewer looks and
    // prove less.
    ASSERT_EQ(others, 45);
    EXPECT_EQ(meshOf("ROBOT").Get(), first.Get());
}

TEST_F(SkinViews, ItRunsAgainAfterLeavingTheView) {
    const Handle<SkinView> view = Show();
    const Handle<Animator> animator = view->Owner().GetInChildren<Animator>();
    view->SetIsInGameplay(true);
    // Ends in view, which is where the checks after the loop begin.
    for (const bool isInView : {true, false, true}) {
        view->SetSoftbodyInView(isInView);
        RunFrames(3);
        EXPECT_EQ(view->SkinRenderer()->IsActiveAndEnabled(), isInView);
    }
    EXPECT_TRUE(animator->IsInState("Move"));

    // However the animator went off and came back, long after its parameters were written, it runs again.
    const std::pair<const char*, std::function<void(bool)>> ways[] = {
        {"out of view", [&](bool on) { view->SetSoftbodyInView(on); }},
        {"switched off", [&](bool on) { view->SetCharacterAnimatorEnabled(on); }},
        {"its view hidden", [&](bool on) { view->Owner().SetActive(on); }},
        {"its holder hidden", [&](bool on) { view->Owner().Parent()->SetActive(on); }},
    };
    // Each way switches off and on again, so the next one starts from a running view.
    // SetIsInGameplay is not called again in between, so "Move" has to come back without the
    // test's help.
    for (const auto& [way, set] : ways) {
        set(false);
        RunFrames(3);
        set(true);
        RunFrames(3);
        EXPECT_TRUE(animator->IsInState("Move")) << way;
    }
    EXPECT_TRUE(view->PlayCelebration());
    RunSeconds(0.3f);
    EXPECT_TRUE(animator->IsInState("Celebrate"));
    // By now 1.7 seconds have passed since the celebration began, and it must have handed back to
    // "Move" by itself.
    RunSeconds(1.4f);
    EXPECT_TRUE(animator->IsInState("Move"));
}

// A body counts as in view where the nodes above it carry it, however far from its root and however scaled.
TEST_F(SkinViews, ABodyIsInViewWhereverTheNodesAboveItCarryIt) {
    Camera& camera = Node::Create("Eye").Add<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.f);
    const Handle<SkinView> view = Show();
    // At a scale of 4, a local offset of 10 is 40 units, which takes the body from x = 40 back to
    // 0. An offset of 5 leaves it at 20, out of the picture, and 10.2 puts it at -0.8, still
    // inside.
    view->Owner().Parent()->SetPosition({40.f, 0.f, 10.f});
    view->Owner().SetLocalScale(4.f);
    RunFrames(1);
    Node& body = view->SkinRenderer()->Owner();
    // Offsets are added to this position, so they do not pile up from case to case.
    const Vector3 rest = body.LocalPosition();
    // The nodes between turn the body round: ten across brings it to the middle of the picture.
    for (const auto& [across, isInView] : {std::pair{10.f, true}, {0.f, false}, {5.f, false}, {10.2f, true}}) {
        body.SetLocalPosition(rest + Vector3(across, 0.f, 0.f));
        // Run by hand with no frame between, so the answer must take effect at once. The last case
        // follows two out of view, so a body that was switched off must still be tested and come
        // back.
        view->UpdateIsInView(camera.GetFrustum());
        EXPECT_EQ(view->SkinRenderer()->Owner().ActiveInHierarchy(), isInView) << across;
    }
}

/// Moves its node somewhere else once a frame, late, after every body has had its turn.
class LateMover final : public Component {
public:
    // The place to go to, empty when no move is due.
    std::optional<Vector3> to;

private:
    int UpdateOrder() const override { return 5000; }
    void OnLateUpdate() override {
        if (to) {
            // The exchange empties `to` as it is read, so a move happens once and the test can
            // place the node itself afterwards.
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
        // A running body would answer such a step with a new pose, so an unchanged one shows that
        // it waits.
        holder.SetPosition(holder.Position() + Vector3(3.f, 0.f, 0.f));
        RunFrames(1);
        EXPECT_EQ(pose(), unseen);
    }
    // The eye lands right in front of the holder, but only at the end of the coming frame. That
    // same frame must already bring the body up to date.
    mover.to = Vector3(holder.Position().x, 0.f, 0.f);
    RunFrames(1);
    const Vector4 caughtUp = pose();
    EXPECT_NE(caughtUp, unseen);
    RunFrames(1);
    // The holder stands still now, so a pose that goes on changing means that the body really runs
    // again and was not refreshed just once.
    EXPECT_NE(pose(), caughtUp);

    // The eye returns to the origin, far from the holder, and stays there because the mover has
    // nothing left to do.
    eye->SetPosition({});
    RunFrames(2);
    const Vector4 goneAgain = pose();
    RunFrames(1);
    EXPECT_EQ(pose(), goneAgain);
}

// A body culled round a node above it works its scale out from that node down, and keeps the pace that it would keep
// without: the scale of the nodes between, which changes as it goes, decides whether it runs.
TEST_F(SkinViews, ABodyCulledRoundANodeAboveItKeepsThePaceOfItsScale) {
    const Handle<Node> eye = Node::Create("Eye");
    eye->Add<Camera>().SetOrthographic(true);
    std::vector<Handle<SkinView>> views;
    for (int i = 0; i < 2; ++i) {
        // The same seed before each view gives both the same random numbers; without it their
        // swings could not be compared for exact equality.
        Random::Seed(7);
        views.push_back(Show("ROBOT"));
        views.back()->SetSkinLOD(SkinLODType::Low);
        views.back()->Owner().Parent()->SetPosition({0.f, 0.f, 10.f});
    }
    Node& anchor = *views[0]->Owner().Parent();
    anchor.SetLocalScale(0.8f);
    // The second view gets the same scale but no culling reach, which makes it the measure for the
    // first.
    views[1]->Owner().Parent()->SetLocalScale(0.8f);
    views[0]->Owner().GetInChildren<CharacterBody>()->SetCullingReach(anchor, 50.f);
    const auto swing = [](const Handle<SkinView>& view) {
        return view->SkinRenderer()->Properties().GetVector("_Pose").z;
    };
    RunFrames(2);

    float widest = 0.f;
    for (int frame = 0; frame < 120; ++frame) {
        // The scale changes every 30 frames: 0.2 for frames 0 to 29, 6 for 30 to 59, and so on
        // through 120 frames.
        const float scale = frame / 30 % 2 == 0 ? 0.2f : 6.f;
        for (const Handle<SkinView>& view : views) {
            view->Owner().SetLocalScale(scale);
            view->Owner().Parent()->SetPosition(view->Owner().Parent()->Position() + Vector3(0.1f, 0.f, 0.f));
        }
        // The eye keeps up with the bodies, so neither is left out of sight as they move.
        eye->SetPosition({anchor.Position().x, 0.f, 0.f});
        RunFrames(1);
        ASSERT_EQ(swing(views[0]), swing(views[1])) << frame;
        widest = std::max(widest, std::abs(swing(views[0])));
    }
    // While small it ran: its limbs swung wider than a walk swings them.
    EXPECT_GT(widest, 0.5f);
}

// A character faces the camera from the heading of the node that gives it, however that node came to be turned.
TEST_F(SkinViews, AFacingFollowsTheTurnOfItsHeadingSourceAndOfWhatCarriesIt) {
    const Handle<Node> eye = Node::Create("Eye");
    eye->Add<Camera>();
    const Handle<Node> carrier = Node::Create("Carrier");
    carrier->SetLocalEulerAngles({0.f, 0.f, 70.f});
    Node& carried = carrier->CreateChild("Ground");
    // Carrier and child add up to 70 + 180 = 250 degrees, the same turn that "Alone" has by
    // itself. "Straight" has none and serves as the contrast.
    carried.SetLocalEulerAngles({0.f, 0.f, 180.f});
    const Handle<Node> alone = Node::Create("Alone");
    alone->SetLocalEulerAngles({0.f, 0.f, 250.f});
    const Handle<Node> straight = Node::Create("Straight");

    std::vector<Handle<Node>> faces;
    for (Node* source : {&carried, alone.Get(), straight.Get()}) {
        const Handle<SkinView> view = Show("ROBOT");
        const Handle<CameraFacing> facing = view->Owner().GetInChildren<CameraFacing>(Search::IncludeInactive);
        // The source is given before facing is switched on, and the search includes inactive
        // nodes, so the component is found even on one that is off.
        facing->SetHeadingSource(source);
        view->SetFacesCamera(true);
        faces.emplace_back(&facing->Owner());
    }
    const auto apart = [](const Node& one, const Node& other) {
        // Zero for equal rotations. The absolute value is needed because a quaternion and its
        // negative stand for the same turn.
        return 1.f - std::abs(glm::dot(one.LocalRotation(), other.LocalRotation()));
    };
    // The second round turns both sources to 290 degrees after the views were set up, so a heading
    // read only once would fail.
    for (const float turn : {0.f, 40.f}) {
        carrier->SetLocalEulerAngles({0.f, 0.f, 70.f + turn});
        alone->SetLocalEulerAngles({0.f, 0.f, 250.f + turn});
        RunSeconds(1.f);
        EXPECT_LT(apart(*faces[0], *faces[1]), 1e-5f) << turn;
        EXPECT_GT(apart(*faces[0], *faces[2]), 0.01f) << turn;
    }
}

TEST_F(SkinViews, AFlashEndsDarkHoweverItEnds) {
    const Handle<SkinView> view = Show();
    const auto intensity = [&view] { return view->SkinRenderer()->Properties().GetFloat("_BlinkIntensity"); };
    EXPECT_FLOAT_EQ(view->Blink(BlinkSettings::Power(0.4f, 1.f, 3)).Duration(), 1.2f);
    const Tween endless = view->Blink(BlinkSettings::Power(0.4f, 1.f, -1));
    // At 0.4 seconds a round this is three and a half rounds, the middle of a flash, and later
    // than the 1.2 seconds that three rounds last.
    RunSeconds(1.4f);
    EXPECT_GT(intensity(), 0.9f);
    endless.Kill();
    // No frame runs after Kill, so ending the tween must itself put the intensity back to zero.
    EXPECT_EQ(intensity(), 0.f);
}

TEST_F(SkinViews, MechanicsAreUndoneAndNothingOutlivesTheView) {
    // One view comes and goes before the count, so that whatever is made once and then kept is
    // already part of it.
    Destroy(Show()->Owner().Parent());
    RunFrames(2);
    const std::size_t objects = Object::LiveCount();

    const Handle<SkinView> view = Show();
    view->SetIsInGameplay(true);
    view->CaptureRestPose();
    Tween::Scale(view->MechanicSkinTransform(), 3.f, 1.f);
    RunSeconds(0.3f);
    // The tween has run for 0.3 of its 1 second. Two more frames then pass, so a tween still
    // writing the scale would show.
    view->RestoreRestPose();
    RunFrames(2);
    EXPECT_EQ(view->MechanicSkinTransform().LocalScale(), Vector3(1.f));

    view->ApplyUIRenderQueue(4);
    // The shared material must keep its queue, since changing it would reach every renderer that
    // draws with it.
    EXPECT_NE(Material::Shared("character")->Queue(), SkinView::UiRenderQueue);
    view->PlayExplodeAnimation();
    // Destroyed right after the explosion starts, so what that started must go with the view.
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
    // Switched off means that nothing is touched: the material from the menus stays and the
    // shipped one is not put back.
    EXPECT_EQ(material(), menus);

    Features().ReplaceCharacterMaterial.Config().IsEnabled = true;
    replacer->ApplyGameplay(*view);
    EXPECT_NE(material(), menus);
    // Gameplay brings a third material, so both comparisons are needed to rule out a mere return
    // to the shipped one.
    EXPECT_NE(material(), shipped);
}

} // namespace Corvel
