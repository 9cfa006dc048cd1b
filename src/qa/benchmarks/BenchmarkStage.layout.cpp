/*
 * Builds the stage in two steps: first its world, camera and full-screen picture, then the canvas
 * of controls over them. Build sets the component's handles while the tree is still a draft and
 * wakes it last. BuildControls hangs its canvas on the finished stage's own node, so it comes
 * after Build.
 */
#include "qa/benchmarks/BenchmarkStage.h"

#include "engine/canvas/RawImage.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// Where no other camera looks.
constexpr Vector3 StagePosition{0.f, -20'000.f, 0.f};
// The projection is orthographic, so this distance changes nothing in the picture's scale;
// `halfHeight` alone sets that.
constexpr float CameraDistance = 50.f;
constexpr float CameraDepth = 50.f;

} // namespace

Ref<BenchmarkStage> BenchmarkStage::Build(Node& parent, std::string name, float halfHeight) {
    Draft root(parent, std::move(name));
    auto& stage = root->Add<BenchmarkStage>();

    Node& world = root->CreateChild("World");
    world.SetPosition(StagePosition);
    world.SetLayer(StageLayer);
    stage._world = world;

    Node& eye = world.CreateChild("Camera");
    eye.SetLocalPosition(Axis::Back * CameraDistance);
    auto& camera = eye.Add<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(halfHeight);
    camera.SetDepth(CameraDepth);
    camera.SetClearMode(CameraClear::SolidColor);
    camera.SetBackgroundColor(Theme::SeaBottom);
    // The camera draws this one layer, so a node that a tool puts under World without StageLayer
    // stays out of the picture.
    camera.SetCullingMask(LayerBit(StageLayer));
    stage._camera = camera;

    const auto canvas = ScreenCanvas(root, "Picture");
    canvas->SetSortingOrder(PictureSortingOrder);
    const Widget<RawImage> picture = Picture(canvas).Fill();
    stage._picture = picture;
    stage.FitPicture();
    return root.Wake(stage);
}

Node& BenchmarkStage::BuildControls(const std::string& title) {
    const auto canvas = ScreenCanvas(Owner(), "Controls");
    canvas->SetSortingOrder(ControlsSortingOrder);
    const auto header = Row(canvas).Dock(Anchor::Top, 130.f, Theme::Margin, Theme::Margin);
    Ribbon(header, Literal(title)).Grow();
    // The close button sits on the row's corner, over this room.
    Space(header, Theme::TouchTarget);
    CloseButton(header)->Clicked.Subscribe(this, &BenchmarkStage::Close);
    return canvas->Owner();
}

} // namespace Corvel
