#pragma once

#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Animator;
class ColoredAreaOfEffectView;
class CrownView;
class CrownViewsPool;
class MeshRenderer;
class ParticleSystem;
class PlayerBase;
class SkinView;

/// The look of a pump tower: its building, the marks on the ground around it, and the copy of its user on top.
class PumpTowerView final : public Component {
public:
    static PumpTowerView& AddTo(Node& tower);

    /// With a margin, so that a player who is about to see the tower also sees it used.
    bool IsBuildingVisible() const;
    Node& CharacterSlot() const { return *_characterSlot; }

    void PlaySpawn();
    Tween PlayDespawn();

    void ShowNavigation(Color color);
    /// Hides the arrow too.
    void HideNavigation();
    void SetArrowShown(bool isShown);

    void Recolour(Color paint, Color splash, Color preview);
    void SetPreviewRadius(float radius);
    void SetPumpZoneScale(float scale);
    void PlayPumpEffect(Color color, float pumpingSeconds);
    void PlayPumpAnimation();
    void PlayEnd();

    void SpawnSkinClone(const PlayerBase& player, GameMode gameMode);
    void UpdateCloneCrown(const PlayerBase& player, bool instant = false);
    void DestroySkinClone();

    /// Back to the template's look, for the tower's next life.
    void Restore();

private:
    static constexpr Color IdlePaint = Color::Hex(0x9B6BFF);
    static constexpr float PumpClipSeconds = 1.5f;

    void OnDestroy() override { ReturnCloneCrown(); }
    void ReturnCloneCrown();

    CachedService<CrownViewsPool> _crownViewsPool;

    Handle<Animator> _animator;
    Handle<MeshRenderer> _building;
    /// The part of the building that takes the user's colour.
    Handle<MeshRenderer> _paint;
    Handle<Node> _pumpZone;
    Handle<MeshRenderer> _navigation;
    Handle<Node> _navigateArrow;
    Handle<Node> _characterSlot;
    Handle<ColoredAreaOfEffectView> _pumpPreview;
    Handle<ParticleSystem> _pumpEffect;
    Handle<ParticleSystem> _splash;
    Handle<ParticleSystem> _puff;

    Handle<SkinView> _skinClone;
    Handle<CrownView> _cloneCrown;
};

} // namespace Corvel
