#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <optional>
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
    void HideEnemyIconsFrom(std::size_t first);
    /// An icon, and what it was last given. Nothing else shows or tints these icons, so one whose dot stays as it was
    /// is only moved: a crowd's icons are otherwise read through three components each in every frame.
    struct Icon {
        Handle<GameplayMinimapIconView> view;
        std::optional<bool> visible;
        std::optional<Color> color;

        void SetVisible(bool isVisible);
        void SetColor(const Color& newColor);
    };

    void PositionIcon(Icon& icon, const Node& actor, const Matrix4& viewProjection);

    CachedService<MinimapController> _minimapController;
    Handle<RectTransform> _minimapRect;
    std::vector<Icon> _enemyIcons;
    Icon _playerIcon;
};

} // namespace Corvel
