/*
 * Keeps scene nodes in step with the revive graves of the verified frame: arrows on the screen for
 * the local team's graves, headstones in the arena for those of every team. Both views work the
 * same way on each update. They note the packed keys of the entities they meet, create a node for
 * a key that has none, then destroy the nodes whose key was not met. An arrow is aimed anew on
 * each update, while a headstone gets its place and colour once, when it is created.
 */
#include "online/views/teams/TeamReviveViews.h"

#include "core/camera/MainCameraController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "online/simulation/Frame.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"

#include <cmath>

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr float PlaceholderArrowSize = 44.f;
constexpr int PlaceholderSpritePixels = 32;

/// The local player, when he plays by team rules.
std::optional<int> LocalTeam(const Frame& frame) {
    // Yields the TeamId of the first player who is the local view target. An empty result makes
    // the arrow view drop all its arrows.
    if (!TeamUtils::UsesTeamRules(frame)) {
        return std::nullopt;
    }
    for (const Entity player : frame.Filter<PlayerTeam>()) {
        if (LocalPlayerViewUtils::IsLocalViewTarget(&frame, player)) {
            return frame.Get<PlayerTeam>(player).TeamId;
        }
    }
    return std::nullopt;
}

/// A white upward triangle, made once.
Ref<Sprite> PlaceholderArrowSprite() {
    struct Made {
        Ref<Sprite> Arrow = [] {
            Bitmap picture(PlaceholderSpritePixels, PlaceholderSpritePixels);
            for (int row = 0; row < PlaceholderSpritePixels; ++row) {
                const int fromBottom = PlaceholderSpritePixels - 1 - row;
                for (int column = 0; column < PlaceholderSpritePixels; ++column) {
                    // The half-width shrinks by half a pixel a row. The bottom row (31) has 15.5,
                    // which takes in all 32 columns; row 1 has 0.5, which leaves columns 15 and
                    // 16; row 0 has 0 and stays empty. The numbers 31 and 15.5 are the last index
                    // and the middle of 32 pixels, so they must change along with
                    // PlaceholderSpritePixels.
                    if ((31.f - static_cast<float>(fromBottom)) * 0.5f >=
                        std::abs(static_cast<float>(column) - 15.5f)) {
                        picture.At(column, row) = {255, 255, 255, 255};
                    }
                }
            }
            return MakeRef<Sprite>(MakeRef<Texture>(picture));
        }();
    };
    return Engine::UntilShutdown<Made>().Arrow;
}

Ref<Mesh> CreateGraveMesh() {
    MeshBuilder grave;
    grave.Segments(16);
    // Stands along y, its face toward -z; the view lays it onto the arena.
    grave.Cylinder(0.62f, 0.14f, 0.05f).Paint(Color::Hex(0xC9CEDB));
    grave.RoundedBox({0.8f, 0.9f, 0.26f}, 0.08f).Move({0.f, 0.52f, 0.f}).Paint(Colors::White);
    // Turned a quarter round x so that its round side looks along z, and centred high on the body
    // to give the headstone a rounded top.
    grave.Cylinder(0.4f, 0.26f, 0.08f).Rotate({90.f, 0.f, 0.f}).Move({0.f, 0.97f, 0.f}).Paint(Colors::White);
    // The upright and the bar of the cross share z -0.15, which sets them on the side of the face.
    grave.RoundedBox({0.12f, 0.5f, 0.08f}, 0.03f).Move({0.f, 0.7f, -0.15f}).Paint(Color::Hex(0x3A4066));
    grave.RoundedBox({0.36f, 0.12f, 0.08f}, 0.03f).Move({0.f, 0.8f, -0.15f}).Paint(Color::Hex(0x3A4066));
    return grave.Build("Grave");
}

// The minimap may be null, when graves are not shown on it or the service is absent. Call this
// before the grave is destroyed, as it needs the node itself.
void RemoveFromMinimap(MinimapController* minimap, Node& grave) {
    if (minimap) {
        minimap->RemoveEnemy(grave);
    }
}

} // namespace

Handle<Node> TeamReviveArrowView::ArrowOf(std::uint64_t grave) const {
    // Uses find and not the index operator, which would add an empty arrow for an unknown key and
    // spoil ArrowCount.
    const auto found = _arrows.find(grave);
    return found == _arrows.end() ? Handle<Node>() : found->second;
}

Node& TeamReviveArrowView::CreateArrow() {
    if (_arrowPrefab) {
        return _arrowPrefab(Owner());
    }
    RectTransform& arrow = RectTransform::Create(Owner(), "ReviveArrow");
    arrow.SetSize({PlaceholderArrowSize, PlaceholderArrowSize});
    Image& image = arrow.Owner().Add<Image>();
    image.SetRaycastTarget(false);
    image.SetSprite(PlaceholderArrowSprite());
    return arrow.Owner();
}

void TeamReviveArrowView::RemoveAll() {
    for (const auto& [grave, arrow] : _arrows) {
        Destroy(arrow);
    }
    _arrows.clear();
}

void TeamReviveArrowView::Point(Node& arrow, Vector3 world, const Camera& camera, const Canvas& canvas) const {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    const std::optional<Vector2> local = canvas.ScreenToLocal(Owner(), {screen.x, screen.y});
    // Measured from the middle of this view's rectangle. A point that cannot be brought into the
    // view counts as zero offset, so its arrow points straight up.
    const Vector2 offset = local ? *local - RectTransform::Of(Owner()).GetRect().Center() : Vector2{0.f};
    // An offset of up to one unit has no useful direction, and a zero one could not be normalized,
    // so up stands in.
    const Vector2 direction = Magnitude(offset) <= 1.f ? Vector2{0.f, 1.f} : Normalized(offset);
    RectTransform& placed = RectTransform::Of(arrow);
    placed.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    placed.SetAnchoredPosition(direction * _anchorRadius);
    // The sprite points up at zero degrees. A direction of (1, 0) gives atan2(-1, 0), or -90
    // degrees, which is a clockwise turn to the right.
    arrow.SetLocalEulerAngles({0.f, 0.f, std::atan2(-direction.x, direction.y) * Math::Rad2Deg});
    // With the default radius of 160, an offset of 200 shows the arrow and one of 100 hides it. A
    // point that could not be brought into the view keeps its arrow.
    arrow.SetActive(!local || Magnitude(offset) > _anchorRadius);
}

void TeamReviveArrowView::OnUpdate() {
    const Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    const Handle<RectTransform> rect = Owner().Get<RectTransform>();
    // Without a frame or a rectangle the arrows stay as they are; without a team, a camera or a
    // canvas, further down, they are removed.
    if (!frame || !rect) {
        return;
    }
    const auto team = LocalTeam(*frame);
    const auto cameras = ServiceController::TryGet<MainCameraController>();
    const Handle<Camera> camera = cameras ? cameras->GetCamera() : Handle<Camera>();
    const Canvas* canvas = Canvas::Above(Owner());
    if (!team || !camera || !canvas) {
        RemoveAll();
        return;
    }
    _seen.clear();
    for (const Entity grave : frame->Filter<TeamReviveCollectible, Transform2D>()) {
        // Graves of other teams are not marked as seen, so if the local team changes, the old
        // team's arrows go stale below.
        if (frame->Get<TeamReviveCollectible>(grave).TeamId != *team) {
            continue;
        }
        _seen.insert(grave.Packed());
        Handle<Node>& arrow = _arrows[grave.Packed()];
        if (!arrow) {
            arrow = CreateArrow();
        }
        Point(*arrow, ToVector3(ViewUtils::ToView(frame->Get<Transform2D>(grave).Position), 0.f), *camera, *canvas);
    }
    // The stale keys are gathered first, because erasing from the map inside the loop over it
    // would invalidate the iterator in use.
    _stale.clear();
    for (const auto& [key, arrow] : _arrows) {
        if (!_seen.contains(key)) {
            _stale.insert(key);
        }
    }
    for (const std::uint64_t key : _stale) {
        Destroy(_arrows[key]);
        _arrows.erase(key);
    }
}

void TeamReviveArrowView::OnDestroy() {
    RemoveAll();
}

Handle<Node> TeamReviveCollectibleView::GraveOf(std::uint64_t grave) const {
    const auto found = _graves.find(grave);
    return found == _graves.end() ? Handle<Node>() : found->second;
}

Node& TeamReviveCollectibleView::BuildGrave(Node& parent) {
    // The outer node stays unturned and unscaled for the caller to place; the tilt and the scale
    // belong to the child.
    Node& grave = parent.CreateChild("Grave");
    Node& standing = grave.CreateChild("Headstone");
    // Up out of the arena, toward the camera, and a little tilted to show its face.
    standing.SetLocalEulerAngles({-70.f, 0.f, 0.f});
    standing.SetLocalScale(1.6f);
    struct Meshes {
        Ref<Mesh> Grave = CreateGraveMesh();
    };
    // The mesh is built on first use and shared by all headstones until shutdown.
    MeshRenderer::Build(standing, Engine::UntilShutdown<Meshes>().Grave);
    return grave;
}

void TeamReviveCollectibleView::OnUpdate() {
    const Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    if (!frame) {
        return;
    }
    MinimapController* minimap = _showOnMinimap ? _minimap.TryGet().Get() : nullptr;
    _seen.clear();
    for (const Entity entity : frame->Filter<TeamReviveCollectible, Transform2D>()) {
        _seen.insert(entity.Packed());
        // The index operator adds an empty handle for a new key, which the code below fills. A
        // handle already filled means that the grave is placed and coloured.
        Handle<Node>& grave = _graves[entity.Packed()];
        if (grave) {
            continue;
        }
        if (_gravePrefab) {
            grave = _gravePrefab(Owner());
        } else {
            Node& sphere = Owner().CreateChild("Grave");
            MeshBuilder ball;
            ball.Sphere(0.5f);
            MeshRenderer::Build(sphere, ball.Build("GraveSphere"));
            sphere.SetLocalScale(_placeholderScale);
            grave = sphere;
        }
        grave->SetPosition(ToVector3(ViewUtils::ToView(frame->Get<Transform2D>(entity).Position), _zOffset));
        // White is the fallback for a team to which TryGetBright gives no colour.
        Color color = Colors::White;
        TeamColors::TryGetBright(frame->Get<TeamReviveCollectible>(entity).TeamId, color);
        if (const auto renderer = grave->GetInChildren<Renderer>()) {
            ViewUtils::SetColor(*renderer, color);
        }
        if (minimap) {
            minimap->AddEnemy(*grave, color);
        }
    }
    _stale.clear();
    for (const auto& [key, grave] : _graves) {
        if (!_seen.contains(key)) {
            _stale.insert(key);
        }
    }
    for (const std::uint64_t key : _stale) {
        if (Handle<Node>& grave = _graves[key]) {
            // The minimap lets go of the node while it still exists.
            RemoveFromMinimap(minimap, *grave);
            Destroy(grave);
        }
        _graves.erase(key);
    }
}

void TeamReviveCollectibleView::OnDestroy() {
    // Asks for the minimap whatever _showOnMinimap says, so graves added earlier are taken off it
    // in any case.
    MinimapController* minimap = _minimap.TryGet().Get();
    for (const auto& [key, grave] : _graves) {
        if (grave) {
            RemoveFromMinimap(minimap, *grave);
            Destroy(grave);
        }
    }
    _graves.clear();
}

} // namespace Corvel::Online
