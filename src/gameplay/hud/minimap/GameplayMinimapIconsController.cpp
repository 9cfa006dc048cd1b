/*
 * Projects the enemies and the player onto the minimap's picture once a frame, after the regular
 * updates. The dots form a pool that grows but does not shrink: live enemies take the first ones
 * in list order, and the rest are hidden. A dot is therefore not tied to one enemy.
 */
#include "gameplay/hud/minimap/GameplayMinimapIconsController.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "gameplay/hud/minimap/GameplayMinimapIconView.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr std::size_t PrewarmEnemyIconCount = 20;
/// The picture of the arrow points right, and a player's heading counts from up.
constexpr float PlayerArrowRotationOffset = 90.f;

} // namespace

Ref<GameplayMinimapIconsController> GameplayMinimapIconsController::Build(Node& picture) {
    const auto markers = Kit::Group(picture, "Markers");
    auto& controller = markers.Add<GameplayMinimapIconsController>();
    controller._minimapRect = markers;
    const auto arrow = Kit::Symbol(markers, "play", 30.f).Named("Player");
    controller._playerIcon.view = arrow.Add<GameplayMinimapIconView>(arrow.Add<CanvasGroup>(), *arrow);
    controller.EnsureEnemyIcons(PrewarmEnemyIconCount);
    controller.Disable();
    return controller;
}

void GameplayMinimapIconsController::EnsureEnemyIcons(std::size_t count) {
    while (_enemyIcons.size() < count) {
        const auto dot = Kit::Disc(Owner(), Kit::Theme::Ink, 19.f).Named("Enemy");
        const auto paint = Kit::Disc(dot, Colors::White, 13.f);
        // Moves the dot behind its siblings, so the player's arrow, built earlier, stays on top.
        dot.GetNode().SetAsFirstSibling();
        _enemyIcons.push_back({dot.Add<GameplayMinimapIconView>(dot.Add<CanvasGroup>(), *paint)});
    }
}

void GameplayMinimapIconsController::Icon::SetVisible(bool isVisible) {
    // An empty optional differs from both true and false, so the first call always reaches the
    // view.
    if (visible != isVisible) {
        visible = isVisible;
        view->SetVisibleState(isVisible);
    }
}

void GameplayMinimapIconsController::Icon::SetColor(const Color& newColor) {
    if (color != newColor) {
        color = newColor;
        view->SetColor(newColor);
    }
}

void GameplayMinimapIconsController::HideEnemyIconsFrom(std::size_t first) {
    for (std::size_t i = first; i < _enemyIcons.size(); ++i) {
        _enemyIcons[i].SetVisible(false);
    }
}

void GameplayMinimapIconsController::Disable() {
    // Once disabled, OnLateUpdate no longer runs to hide anything, so the icons are hidden here.
    SetEnabled(false);
    HideEnemyIconsFrom(0);
    _playerIcon.SetVisible(false);
}

void GameplayMinimapIconsController::PositionIcon(Icon& icon, const Node& actor, const Matrix4& viewProjection) {
    // The projection maps the visible square to -1..1 on both axes. On a picture of 280 by 280, a
    // clip position of (0.5, -1) becomes (70, -140) from its centre. Nothing is clamped, so an
    // actor outside the view lands beyond the edge.
    const Vector2 clip(MultiplyPoint(viewProjection, actor.Position()));
    icon.view->SetLocalPosition(clip * _minimapRect->Size() / 2.f);
    icon.SetVisible(true);
}

void GameplayMinimapIconsController::OnLateUpdate() {
    const Handle<MinimapController>& map = _minimapController.TryGet();
    if (!map) {
        return;
    }
    if (!map->IconsShown()) {
        HideEnemyIconsFrom(0);
        _playerIcon.SetVisible(false);
        return;
    }
    const auto [view, projection] = map->GetCameraMatrices();
    const Matrix4 viewProjection = projection * view;
    // Grown before the loop, because adding to the vector could invalidate the Icon references
    // taken there.
    EnsureEnemyIcons(map->Enemies().size());
    std::size_t shown = 0;
    for (const auto& [actor, color] : map->Enemies()) {
        // Actors that are gone are skipped without using up a dot, so the shown dots stay packed
        // at the front.
        if (actor) {
            Icon& icon = _enemyIcons[shown++];
            PositionIcon(icon, *actor, viewProjection);
            icon.SetColor(color);
        }
    }
    HideEnemyIconsFrom(shown);

    if (const Handle<Node>& player = map->PlayerTransform()) {
        PositionIcon(_playerIcon, *player, viewProjection);
        // A heading of 0 turns the right-pointing picture by 90, which is up. The camera's roll is
        // taken off: with heading and roll both at 30 the arrow still points straight up.
        _playerIcon.view->SetRotationZ(player->EulerAngles().z + PlayerArrowRotationOffset - map->ViewRollDegrees());
    } else {
        _playerIcon.SetVisible(false);
    }
}

} // namespace Corvel
