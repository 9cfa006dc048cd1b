/*
 * Plays transition effects from a pool that grows when no element is idle. A request that passes
 * the checks takes an inactive element, activates it, sets it up with its place among the playing
 * ones and starts its sweep. The element's completion event brings it back to the pool. The start
 * and the finish of a game with transitions release the whole pool at once.
 */
#include "gameplay/vfx/zones/ZoneTransitionVfxController.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/vfx/zones/SweepShader.h"
#include "gameplay/vfx/zones/ZoneTransitionVfxElement.h"

namespace Corvel {
namespace {

// Built at initialisation, so that the first two effects need no building during play.
constexpr int InitialPoolSize = 2;

bool HasTransitions(GameMode mode) {
    return mode == GameMode::Default || mode == GameMode::PartyMode;
}

} // namespace

void ZoneTransitionVfxController::OnServiceInitialize() {
    EventBus::GameStartedAllModes.Subscribe(this, &ZoneTransitionVfxController::ReleaseAll);
    EventBus::GameFinishedAllModes.Subscribe(this, &ZoneTransitionVfxController::ReleaseAll);
    for (int i = 0; i < InitialPoolSize; ++i) {
        AddElement();
    }
}

Handle<MeshRenderer> ZoneTransitionVfxController::PlayZoneTransitionVfx(PointSpan points, Vector2 origin,
                                                                        const SkinModel& skin,
                                                                        const std::string& outfitId, int stencilRef,
                                                                        CancellationToken token) {
    const auto game = ServiceController::TryGet<GameManager>();
    // These tests come before the mesh is made, so that an effect nobody would see costs no
    // triangulation.
    if (points.empty() || !game || !HasTransitions(game->CurrentGameMode()) || token.IsCancelled() ||
        !MainCameraVisibilityUtils::IsVisible(points, SweepShader::ViewMargin)) {
        return nullptr;
    }
    const Ref<Mesh> mesh = ZoneBase::CreateZoneMesh(points);
    if (!mesh) {
        return nullptr;
    }

    ZoneTransitionVfxElement& element = GetVfx();
    // GetVfx takes an inactive element for a free one, so it must be active before another request
    // can come in.
    element.Owner().SetActive(true);
    _activeVfx.emplace_back(element);
    // The size is read after the element was added, so places start at 1: with two effects
    // playing, the new one gets 3.
    element.Setup(mesh, static_cast<int>(_activeVfx.size()), skin, outfitId, stencilRef, points);
    element.Play(origin, MeshUtils::CalculateMeshRadius(points, origin), std::move(token)).Forget();
    // The renderer belongs to a pooled element, and shows another zone once that element is
    // reused.
    return element.PolygonRenderer();
}

ZoneTransitionVfxElement& ZoneTransitionVfxController::AddElement() {
    const Ref<ZoneTransitionVfxElement> element = ZoneTransitionVfxElement::Build(Owner());
    // Subscribed once, when the element is made, and kept through its reuses.
    element->OnVfxComplete.Subscribe(this, &ZoneTransitionVfxController::OnVfxCompleted);
    return *_vfxPool.emplace_back(element);
}

ZoneTransitionVfxElement& ZoneTransitionVfxController::GetVfx() {
    const auto idle =
        std::ranges::find_if(_vfxPool, [](const auto& element) { return !element->Owner().ActiveSelf(); });
    return idle != _vfxPool.end() ? **idle : AddElement();
}

void ZoneTransitionVfxController::OnVfxCompleted(const Handle<ZoneTransitionVfxElement>& element) {
    // Nothing is erased when ReleaseAll has already emptied the list, and then the element needs
    // no further handling.
    if (std::erase(_activeVfx, element) == 0) {
        return;
    }
    element->Owner().SetActive(false);
    for (const Handle<ZoneTransitionVfxElement>& playing : _activeVfx) {
        playing->LowerHeight();
    }
}

void ZoneTransitionVfxController::ReleaseAll(GameMode mode) {
    if (!HasTransitions(mode)) {
        return;
    }
    // Emptied before the plays are cancelled: a cancelled play still raises its completion, which
    // must find nothing to erase.
    _activeVfx.clear();
    for (const Handle<ZoneTransitionVfxElement>& element : _vfxPool) {
        element->OnGameEnd();
        element->Owner().SetActive(false);
    }
}

} // namespace Corvel
