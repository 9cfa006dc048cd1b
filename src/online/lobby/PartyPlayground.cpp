#include "online/lobby/PartyPlayground.h"

#include "engine/async/Waits.h"
#include "engine/math/Rect.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/borders/PlaygroundBorderView.h"
#include "gameplay/territory/arena/IslandView.h"
#include "gameplay/vfx/scene/VandorDecalsView.h"
#include "online/lockstep/session/DefaultRunner.h"
#include "online/simulation/Frame.h"
#include "online/simulation/MatchGame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/views/common/TeamViewOrientation.h"
#include "online/views/common/ViewHelpers.h"

namespace Corvel {

using namespace Simulation;

namespace {

/// About a tenth of a unit.
constexpr Fixed RimDistance = Fixed::FromRaw(6554);

} // namespace

Ref<PartyPlayground> PartyPlayground::Build(Node& parent) {
    Draft root(parent, "Party Playground");
    root->SetTag(GameTags::Playground);
    root->SetLayer(GameLayers::Playground);
    auto& playground = root->Add<PartyPlayground>();
    playground._island = IslandView::Build(root);
    playground._decals = VandorDecalsView::Build(*root);
    playground._playgroundBorderView = PlaygroundBorderView::Build(*root);
    return root.Wake(playground);
}

void PartyPlayground::OnServiceInitialize() {
    InitializePlayground(LifetimeToken()).Forget();
}

Task<> PartyPlayground::InitializePlayground(CancellationToken token) {
    const Frame* frame = nullptr;
    while (true) {
        const Lockstep::SessionRunner* runner = Lockstep::DefaultRunner::Get();
        frame = runner ? MatchGame::VerifiedFrame(*runner) : nullptr;
        if (frame) {
            break;
        }
        co_await Wait::NextFrame(token);
    }
    GeneratePlayground(frame->Arena());
}

void PartyPlayground::GeneratePlayground(const ArenaConfig& arena) {
    _arena = arena.Clone();
    _outline.clear();
    for (const FixedVector2 point : arena.Points()) {
        _outline.push_back(OffsetToVisual(point));
    }
    _island->Show(_outline);
    _island->SetLandColor(_decals->UsesPattern() ? Colors::White : _color);
    _island->SetCliffColor(_shadowColor);
    _decals->CreateDecals(Rect::Around(_outline), *_island->Land());
    GenerateBorder(_outline);
}

void PartyPlayground::GenerateBorder(const std::vector<Vector2>& points) {
    if (!_playgroundBorderView) {
        return;
    }
    Node& border = _playgroundBorderView->Owner();
    if (!Online::TeamViewOrientation::HasRoll(_borderScreenUp)) {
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

Vector2 PartyPlayground::ToVisual(FixedVector2 point) const {
    if (_arena && !_arena->IsFartherThan(point, RimDistance) && _arena->DistanceToBoundary(point) <= RimDistance) {
        return OffsetToVisual(point);
    }
    return Online::ViewUtils::ToView(point);
}

Vector2 PartyPlayground::OffsetToVisual(FixedVector2 point) const {
    if (!_arena) {
        return Online::ViewUtils::ToView(point);
    }
    return Online::ViewUtils::ToView(point) -
           Online::ViewUtils::ToView(_arena->SmoothInwardNormal(point)) * _visualEdgePadding;
}

void PartyPlayground::SetBorderViewUp(Vector3 screenUp) {
    _borderScreenUp = screenUp;
    if (!_outline.empty()) {
        GenerateBorder(_outline);
    }
    ViewUpChanged.Raise();
}

void PartyPlayground::SetBorderTexture(const Ref<Texture>& texture) {
    const Handle<MeshRenderer> renderer =
        _playgroundBorderView ? _playgroundBorderView->Owner().GetInChildren<MeshRenderer>(Search::IncludeInactive)
                              : nullptr;
    if (renderer && texture) {
        renderer->Properties().SetTexture(ShaderProperty::MainTexture, texture);
    }
}

} // namespace Corvel
