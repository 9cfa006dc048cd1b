#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <vector>

namespace Corvel {

class GameplayMinimapIconView;
class MinimapController;
class RectTransform;

/// Moves a dot for each enemy and an arrow for the player over the minimap's picture.
class GameplayMinimapIconsController final : public Component {
public:
    /// Covers `picture`. It starts disabled.
    static Ref<GameplayMinimapIconsController> Build(Node& picture);

    void Enable() { SetEnabled(true); }
    void Disable();

private:
    void OnLateUpdate() override;
    void EnsureEnemyIcons(std::size_t count);
    void HideEnemyIconsFrom(std::size_t first) const;
    void PositionIcon(const GameplayMinimapIconView& icon, const Node& actor, const Matrix4& viewProjection) const;

    CachedService<MinimapController> _minimapController;
    Handle<RectTransform> _minimapRect;
    std::vector<Handle<GameplayMinimapIconView>> _enemyIcons;
    Handle<GameplayMinimapIconView> _playerIcon;
};

} // namespace Corvel
