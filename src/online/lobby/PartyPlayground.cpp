/*
 * Draws the ground of a party match: Build makes empty renderers, and a task begun at service
 * initialization waits for a verified frame and hands its arena to GeneratePlayground. There the
 * arena's points, pushed outward in view space, become one outline that feeds the island, the
 * decals, the border and the minimap size, while the two water lines take it with a further push.
 * ToVisual gives single points near the rim the same push, so that what stands there meets the
 * drawn edge. The order inside GeneratePlayground matters: the arena copy comes before the
 * outline, and the outline before what is measured from it.
 */
#include "online/lobby/PartyPlayground.h"

#include "engine/async/Waits.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/arena/borders/PlaygroundBorderView.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/territory/arena/IslandView.h"
#include "gameplay/vfx/scene/VandorDecalsView.h"
#include "online/lockstep/session/DefaultRunner.h"
#include "online/party/PartyModeService.h"
#include "online/simulation/Frame.h"
#include "online/simulation/MatchGame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/TeamViewOrientation.h"
#include "online/views/common/ViewHelpers.h"

#include <limits>

namespace Corvel {

using namespace Simulation;

namespace {

constexpr float MinimapPadding = 10.f;
constexpr float MinimapCameraZ = -300.f;

/// About a tenth of a unit.
constexpr Fixed RimDistance = Fixed::FromRaw(6554);

/// A ring of foam on the water around the arena, with darker water under its lower side.
constexpr Color BorderLineColor = Colors::White.WithAlpha(0.7f);
constexpr Color UnderlineColor = Color::Hex(0x1F5FB8).WithAlpha(0.45f);
constexpr float BorderLineWidth = 0.45f;
constexpr float UnderlineWidth = 0.7f;
/// Toward the bottom of the screen, in units.
constexpr float UnderlineDrop = 0.35f;
// The shadow wears the land's own mesh, so this shift down the screen is what makes it show past
// the land's lower side.
constexpr float ShadowDrop = 1.f;
/// The shadow is a little darker than the cliff above it.
constexpr float ShadowShade = 0.9f;
/// The shadow and the lines lie just above the water, which would otherwise cover them.
constexpr float AboveWater = 0.01f;

// The shadow and the lines lie at the same height and write no depth, so the queue decides which
// of them is drawn over the other. The border line's queue is one above the underline's, which
// puts the foam on top of the darker water.
Ref<Material> CreateGroundMaterial(std::string_view shader, int queue) {
    Ref<Material> material = Material::Create(shader);
    material->SetQueue(queue);
    material->SetBlend(BlendMode::Alpha);
    // The land and its cliff hide what lies under them.
    material->SetDepth(CompareFunction::LessEqual, /*write=*/false);
    return material;
}

// The points are in the node's own space, so moving the node moves the whole ring; the underline's
// drop rests on that. Each line gets its own material because their queues differ. The loop closes
// the ring, so the points need not repeat the first one at the end.
Handle<LineRenderer> AddLine(Node& parent, std::string name, Color color, float width, int queue) {
    auto& line = parent.CreateChild(std::move(name)).Add<LineRenderer>();
    line.SetMaterial(CreateGroundMaterial("sprite", queue));
    line.SetUseWorldSpace(false);
    line.SetLoop(true);
    line.SetAlignment(StripAlignment::Flat);
    line.SetCornerVertices(2);
    line.SetWidthMultiplier(width);
    line.SetColors(color, color);
    return line;
}

} // namespace

// The island is built first because its water height places the shadow and both lines. Meshes and
// line points come later, with GeneratePlayground; the root is woken last, once the handles are
// set.
Ref<PartyPlayground> PartyPlayground::Build(Node& parent) {
    Draft root(parent, "Party Playground");
    root->SetTag(GameTags::Playground);
    root->SetLayer(GameLayers::Playground);
    auto& playground = root->Add<PartyPlayground>();
    playground._island = IslandView::Build(root);
    // Smaller z is nearer the viewer, so subtracting lifts the layer off the water.
    const float water = playground._island->WaterHeight() - AboveWater;
    auto& shadow = root->CreateChild("Shadow").Add<MeshRenderer>();
    shadow.SetMaterial(CreateGroundMaterial("unlit", GroundQueue::PlaygroundShadow));
    shadow.Owner().SetLocalPosition({0.f, -ShadowDrop, water});
    playground._shadowMeshRenderer = shadow;
    playground._underlineLineRenderer =
        AddLine(*root, "Underline", UnderlineColor, UnderlineWidth, GroundQueue::PlaygroundLines);
    playground._underlineLineRenderer->Owner().SetLocalPosition({0.f, -UnderlineDrop, water});
    playground._borderLineRenderer =
        AddLine(*root, "Border Line", BorderLineColor, BorderLineWidth, GroundQueue::PlaygroundLines + 1);
    playground._borderLineRenderer->Owner().SetLocalPosition({0.f, 0.f, water});
    playground._decals = VandorDecalsView::Build(*root);
    playground._playgroundBorderView = PlaygroundBorderView::Build(*root);
    return root.Wake(playground);
}

// Nobody awaits the task; the lifetime token ends its waiting if the playground goes before a
// match has a verified frame.
void PartyPlayground::OnServiceInitialize() {
    InitializePlayground(LifetimeToken()).Forget();
}

Task<> PartyPlayground::InitializePlayground(CancellationToken token) {
    const Frame* frame = nullptr;
    while (true) {
        // The runner is looked up again on each pass, since it may appear or change between
        // frames.
        const Lockstep::SessionRunner* runner = Lockstep::DefaultRunner::Get();
        frame = runner ? MatchGame::VerifiedFrame(*runner) : nullptr;
        if (frame) {
            break;
        }
        co_await Wait::NextFrame(token);
    }
    // The frame is used in the same step it was found in, with no wait between, so the pointer is
    // not kept across frames.
    GeneratePlayground(frame->Arena());
}

// May be called again with another arena: the outline is cleared and the shapes are rebuilt, while
// the minimap keeps its first registration.
void PartyPlayground::GeneratePlayground(const ArenaConfig& arena) {
    // OffsetToVisual reads the copy, so it must be set before the loop below; without it the
    // points would come back without their push.
    _arena = arena.Clone();
    // Outside a team battle the lines are wider: the border line goes from 0.45 to 0.45 * 1.15 =
    // 0.5175.
    const float widthFactor = IsTeamBattleMode() ? 1.f : _paintBrawlLineWidthScale;
    _outline.clear();
    for (const FixedVector2 point : arena.Points()) {
        _outline.push_back(OffsetToVisual(point));
    }
    GenerateLines(arena, widthFactor);
    ApplyBorderWidths(widthFactor * _borderWidthScale, widthFactor * _underlineWidthScale);
    GenerateBorder(_outline);
    _island->Show(_outline);
    _decals->CreateDecals(Rect::Around(_outline), *_island->Land());
    const Ref<Mesh>& land = _island->Land()->GetMesh();
    _shadowMeshRenderer->SetMesh(land);
    // Without a land mesh there is nothing to texture, and the minimap size stays as it was.
    if (land) {
        const Rect bounds = Rect::Around(_outline);
        // ApplyLandLook divides by this size, so an outline with no extent on one axis gets a tiny
        // positive one instead of zero.
        const Vector2 size = glm::max(bounds.Size(), Vector2(std::numeric_limits<float>::min()));
        // For an arena of 60 by 40 this is 60 * 0.5 + 10 = 40.
        _minimapOrthographicSize = std::max(size.x, size.y) * 0.5f + MinimapPadding;
        ApplyLandLook(bounds.Min(), size);
    }
    // Comes last, since it hands over the finished renderers and the size worked out above.
    RegisterMinimapRenderers();
}

// Pairs the arena's points with _outline by index, so _outline must have been filled from the same
// arena in the same order. Each line is pushed out from the outline along the boundary's normal by
// its width factor, so a wider line also lies farther out.
void PartyPlayground::GenerateLines(const ArenaConfig& arena, float widthFactor) {
    std::vector<Vector3> border;
    std::vector<Vector3> underline;
    border.reserve(_outline.size());
    underline.reserve(_outline.size());
    const auto points = arena.Points();
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Vector2 outward =
            -Online::ViewUtils::ToView(arena.DistanceToBoundaryWithNormal(points[index]).InwardNormal);
        border.push_back(ToVector3(_outline[index] + outward * (widthFactor * _borderWidthScale)));
        underline.push_back(ToVector3(_outline[index] + outward * (widthFactor * _underlineWidthScale)));
    }
    _borderLineRenderer->SetPositions(border);
    _underlineLineRenderer->SetPositions(underline);
}

// The built widths and position are kept on the first call and each scaling starts from them, so
// repeated calls do not add up: 1.15 applied twice still gives 0.5175. The underline's drop scales
// alike, from -0.35 to -0.4025.
void PartyPlayground::ApplyBorderWidths(float borderScale, float underlineScale) {
    if (!std::exchange(_baseLineWidthsCached, true)) {
        _baseBorderWidthMultiplier = _borderLineRenderer->WidthMultiplier();
        _baseUnderlineWidthMultiplier = _underlineLineRenderer->WidthMultiplier();
        _baseUnderlineLocalPosition = _underlineLineRenderer->Owner().LocalPosition();
    }
    _borderLineRenderer->SetWidthMultiplier(_baseBorderWidthMultiplier * borderScale);
    _underlineLineRenderer->SetWidthMultiplier(_baseUnderlineWidthMultiplier * underlineScale);
    const Vector3 base = _baseUnderlineLocalPosition;
    _underlineLineRenderer->Owner().SetLocalPosition({base.x, base.y * underlineScale, base.z});
}

/// The land's texture runs once across its bounds, times the theme's tiling.
void PartyPlayground::ApplyLandLook(Vector2 min, Vector2 size) {
    // The land must have a mesh and both sides of size must be above zero; GeneratePlayground sees
    // to both before the call.
    Mesh& land = *_island->Land()->GetMesh();
    std::vector<MeshVertex> vertices(land.Vertices().begin(), land.Vertices().end());
    for (MeshVertex& vertex : vertices) {
        // With min (-30, -20) and size (60, 40), the vertex at (0, 0) gets (0.5, 0.5). Each axis
        // is divided by its own side, so the texture stretches with the arena.
        vertex.uv = (Vector2(vertex.position) - min) / size;
    }
    land.SetVertices(vertices);

    const bool teamBattle = IsTeamBattleMode();
    const Ref<Online::TeamBattleTheme>& theme = Online::TeamColors::Theme();
    const Ref<Texture> texture = teamBattle && theme ? theme->ArenaTexture : nullptr;
    PropertyBlock& fill = _island->Land()->Properties();
    if (texture) {
        fill.SetTexture(ShaderProperty::MainTexture, texture);
        fill.SetVector(ShaderProperty::MainTextureTiling,
                       {theme->ArenaTextureTiling, theme->ArenaTextureTiling, 0.f, 0.f});
    }
    // White leaves a texture or a pattern its own colours; the plain land takes _color instead.
    const bool plainColor = texture || _decals->UsesPattern();
    _island->SetLandColor(plainColor ? Colors::White : _color);
    const Color shadow = teamBattle ? _teamBattleShadowColor : _shadowColor;
    _island->SetCliffColor(shadow);
    // Red, green and blue are multiplied by 0.9 and alpha is kept: a red of 0.78 becomes about
    // 0.70.
    _shadowMeshRenderer->Properties().SetColor(ShaderProperty::MainColor,
                                               shadow * Color{ShadowShade, ShadowShade, ShadowShade, 1.f});
}

bool PartyPlayground::IsTeamBattleMode() const {
    // A match that did not start from the lobby's choice, a replay or a local match, carries its own mode.
    const Lockstep::SessionRunner* runner = Lockstep::DefaultRunner::Get();
    if (const Frame* frame = runner ? MatchGame::VerifiedFrame(*runner) : nullptr) {
        return frame->Config().IsTeamBattle();
    }
    // Until there is a verified frame the lobby's current choice counts, and without a party
    // service the answer is no.
    const auto party = ServiceController::TryGet<PartyModeService>();
    return party && party->CurrentGameMode() == MultiplayerGameMode::TeamBattle;
}

// Does nothing without a minimap or an outline, or when already registered. A filled outline also
// means that _arena is set, which the centre below needs.
void PartyPlayground::RegisterMinimapRenderers() {
    const auto minimap = ServiceController::TryGet<MinimapController>();
    if (!minimap || _outline.empty() || _minimapRegistered) {
        return;
    }
    _minimapRegistered = true;
    minimap->AddRenderer(_island->Land(), MinimapRendererObject::Playground);
    minimap->AddRenderer(_shadowMeshRenderer, MinimapRendererObject::CountryUnderline);
    minimap->AddRenderer(_borderLineRenderer, MinimapRendererObject::CountryUnderline);
    minimap->AddRenderer(_underlineLineRenderer, MinimapRendererObject::CountryUnderline);
    const Vector2 center = Online::ViewUtils::ToView(_arena->Center());
    minimap->SetPosition({center.x, center.y, MinimapCameraZ}, _minimapOrthographicSize);
    minimap->OnOrthographicSizeChanged.Raise(_minimapOrthographicSize);
    minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
}

// Removes the same renderers under the same kinds they were added with, so both lists have to
// change together. The minimap is looked up again because it may have gone before the playground.
void PartyPlayground::OnDispose() {
    const auto minimap = ServiceController::TryGet<MinimapController>();
    if (minimap && _minimapRegistered) {
        minimap->RemoveRenderer(_island->Land(), MinimapRendererObject::Playground);
        minimap->RemoveRenderer(_shadowMeshRenderer, MinimapRendererObject::CountryUnderline);
        minimap->RemoveRenderer(_borderLineRenderer, MinimapRendererObject::CountryUnderline);
        minimap->RemoveRenderer(_underlineLineRenderer, MinimapRendererObject::CountryUnderline);
    }
}

// For a rolled view the points are turned back by the roll and the node is turned forward by it.
// The border ends up in the same place but is built upright as the player sees it: at 180 degrees
// (3, 1) is built at (-3, -1), and the node brings it back to (3, 1).
void PartyPlayground::GenerateBorder(const std::vector<Vector2>& points) {
    if (!_playgroundBorderView) {
        return;
    }
    Node& border = _playgroundBorderView->Owner();
    if (!Online::TeamViewOrientation::HasRoll(_borderScreenUp)) {
        // An earlier call may have left a roll on the node.
        border.SetLocalRotation({});
        _playgroundBorderView->CreateBorder(points);
        return;
    }
    const float roll = Online::TeamViewOrientation::GetRollDegrees(_borderScreenUp);
    const Quaternion unroll = AngleAxis(-roll, Axis::Forward);
    std::vector<Vector2> rolled;
    rolled.reserve(points.size());
    for (const Vector2 point : points) {
        rolled.push_back(ToVector2(unroll * ToVector3(point)));
    }
    border.SetLocalRotation(AngleAxis(roll, Axis::Forward));
    _playgroundBorderView->CreateBorder(rolled);
}

// Only points within RimDistance of the boundary are pushed out. The first test spares the second
// its distance lookup for the points it rejects.
Vector2 PartyPlayground::ToVisual(FixedVector2 point) const {
    if (_arena && !_arena->IsFartherThan(point, RimDistance) && _arena->DistanceToBoundary(point) <= RimDistance) {
        return OffsetToVisual(point);
    }
    return Online::ViewUtils::ToView(point);
}

// Pushes a point out by 0.4 along the smoothed normal, however far from the rim it is, so callers
// choose which points to give it. Before an arena is known the point is just turned into the view.
Vector2 PartyPlayground::OffsetToVisual(FixedVector2 point) const {
    if (!_arena) {
        return Online::ViewUtils::ToView(point);
    }
    return Online::ViewUtils::ToView(point) -
           Online::ViewUtils::ToView(_arena->SmoothInwardNormal(point)) * _visualEdgePadding;
}

// May come before the arena: the direction is kept, and GeneratePlayground builds the border with
// it. The event follows the rebuild, so listeners find the new rim.
void PartyPlayground::SetBorderViewUp(Vector3 screenUp) {
    _borderScreenUp = screenUp;
    if (!_outline.empty()) {
        GenerateBorder(_outline);
    }
    ViewUpChanged.Raise();
}

// A null texture leaves the border's present one, and the search takes in inactive children, so a
// hidden border is dressed too.
void PartyPlayground::SetBorderTexture(const Ref<Texture>& texture) {
    const Handle<MeshRenderer> renderer =
        _playgroundBorderView ? _playgroundBorderView->Owner().GetInChildren<MeshRenderer>(Search::IncludeInactive)
                              : nullptr;
    if (renderer && texture) {
        renderer->Properties().SetTexture(ShaderProperty::MainTexture, texture);
    }
}

} // namespace Corvel
