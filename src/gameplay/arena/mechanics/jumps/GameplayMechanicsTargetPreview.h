#pragma once

#include "engine/tween/Tween.h"

namespace Corvel {

class GameplayMechanicsVfxPool;
class Player;
class PowerObjectThrowableImpactPreview;
class TemplateAsset;

/// The ring under a player in the air or underground, which shows how far its arrival will reach.
class GameplayMechanicsTargetPreview final : public Object {
public:
    GameplayMechanicsTargetPreview(Ref<GameplayMechanicsVfxPool> pool, Ref<TemplateAsset> ringTemplate, Node& parent);
    ~GameplayMechanicsTargetPreview() override;

    void Appear(const Player& player, float killRadius, float seconds);
    void Follow(const Player& player) const;
    /// Shrinks it, faster than it came.
    void Hide();
    void Return();

private:
    Ref<GameplayMechanicsVfxPool> _pool;
    Ref<TemplateAsset> _template;
    Handle<Node> _parent;
    Handle<PowerObjectThrowableImpactPreview> _ring;
    Tween _tween;
    float _appearSeconds = 0.f;
};

} // namespace Corvel
