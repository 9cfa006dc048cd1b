/*
 * Shows texts in the arena on three world-space canvases, layered by sorting order 15 to 17. The
 * canvases and the camera node must be ready before a view is attached, so both the prewarming and
 * the first text prepare them. Views come from one shared pool and move between canvases according
 * to their type.
 */
#include "gameplay/hud/texts/FlyingTextController.h"

#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Canvas.h"
#include "engine/math/Random.h"
#include "gameplay/hud/texts/GameplayFlyingTextView.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr int BonusWorldPoolSize = 15;
constexpr int WorldSortingOrderBase = 15;
constexpr int WorldCanvasCount = 3;
// Canvas units to world units: a rise of 200 covers 3 units in the arena.
constexpr float WorldScale = 0.015f;
constexpr float CameraDepthOffset = 5.f;
constexpr float WorldBehindMin = 0.5f;
constexpr float WorldBehindMax = 2.5f;
constexpr float WorldJitterY = 2.f;

/// The rarer prize is drawn on top.
int CanvasIndexOf(GameplayFlyingTextType type) {
    using enum GameplayFlyingTextType;
    if (type == Chest) {
        return 2;
    }
    return type == Gems || type == SubtleGems ? 1 : 0;
}

} // namespace

// May be called repeatedly: it creates just the canvases that are lacking, then turns them all to
// the camera's present rotation. They don't follow the camera between calls.
bool FlyingTextController::PrepareWorldCanvases() {
    const auto camera = ServiceController::TryGet<MainCameraController>();
    if (!camera) {
        return false;
    }
    _worldCameraTransform = camera->Owner();
    for (int i = static_cast<int>(_worldRoots.size()); i < WorldCanvasCount; ++i) {
        Node& root = Node::Create(fmt::format("BonusToastsWorldCanvas_{}", i));
        root.SetLocalScale(WorldScale);
        root.Add<Canvas>(CanvasSpace::World).SetSortingOrder(WorldSortingOrderBase + i);
        _worldRoots.emplace_back(root);
    }
    for (const auto& root : _worldRoots) {
        root->SetRotation(_worldCameraTransform->Rotation());
    }
    return true;
}

void FlyingTextController::PrewarmWorldToasts() {
    if (PrepareWorldCanvases()) {
        FillWorldPool(LifetimeToken()).Forget();
    }
}

// Adds one view a frame to spread the cost, and rereads the pool's size each time, so views added
// meanwhile count towards the 15.
Task<> FlyingTextController::FillWorldPool(CancellationToken token) {
    while (std::ssize(_poolWorld) < BonusWorldPoolSize) {
        AddView(_poolWorld);
        co_await NextFrame(token);
    }
}

void FlyingTextController::TriggerWorldText(const FlyingTextData& data) {
    if (!_worldCameraTransform && !PrepareWorldCanvases()) {
        return;
    }
    RandomStream& chance = Random::Cosmetic();
    // Pulled 5 units back against the camera's view direction, with a random shift so that texts
    // from one spot don't cover each other exactly.
    Vector3 position = data.WorldPosition - _worldCameraTransform->Forward() * CameraDepthOffset +
                       _worldCameraTransform->Up() * chance.Range(-WorldJitterY, WorldJitterY);
    if (const auto roster = ServiceController::TryGet<ZoneManager>(); roster && roster->MainPlayer()) {
        position -= roster->MainPlayer()->Owner().Up() * chance.Range(WorldBehindMin, WorldBehindMax);
    }
    GameplayFlyingTextView& view = FreeView(_poolWorld);
    // The view takes on the canvas's scale and rotation here. The world position has to be set
    // afterwards, which PlayPlain does.
    view.Owner().SetParent(_worldRoots[CanvasIndexOf(data.Type)], /*keepWorldPose=*/false);
    view.Owner().SetAsLastSibling();
    view.PlayPlain(data, position);
    FlyingTextTriggered.Raise(data);
}

} // namespace Corvel
