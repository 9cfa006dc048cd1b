/*
 * Plays a tower's visuals from its spawn, through recolouring and pumping, to its end and its
 * return to idle. The parts it works on are already in place; what comes and goes is the clone of
 * the user and the clone's crown. The crown is borrowed from a pool, so each path that drops the
 * clone gives the crown back first. PlayEnd leaves the pump zone off, and Restore switches it on
 * again.
 */
#include "gameplay/arena/pump/PumpTowerView.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "gameplay/arena/pump/PumpTowerV6Presentation.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/crown/CrownViewsPool.h"
#include "gameplay/territory/arena/ZonesTexturesReworkController.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialController.h"
#include "gameplay/vfx/utilities/ColoredAreaOfEffectView.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {

bool PumpTowerView::IsBuildingVisible() const {
    constexpr float Margin = 5.f;
    return MainCameraVisibilityUtils::IsVisible(_building->WorldBounds(), Margin);
}

void PumpTowerView::PlaySpawn() {
    _puff->Restart();
    PumpTowerV6Presentation::CreateSpawnTween(Owner());
}

Tween PumpTowerView::PlayDespawn() {
    _puff->Restart();
    return PumpTowerV6Presentation::CreateDespawnTween(Owner());
}

void PumpTowerView::ShowNavigation(Color color) {
    _navigation->SetTint(color);
    _navigation->SetEnabled(true);
}

void PumpTowerView::HideNavigation() {
    _navigation->SetEnabled(false);
    SetArrowShown(false);
}

void PumpTowerView::SetArrowShown(bool isShown) {
    _navigateArrow->SetActive(isShown);
}

void PumpTowerView::Recolour(Color paint, Color splash, Color preview) {
    _paint->SetTint(paint);
    _splash->Effect().color = splash;
    // The preview is built inactive, so it is switched on before it is set up.
    _pumpPreview->Owner().SetActive(true);
    _pumpPreview->Setup(preview);
}

void PumpTowerView::SetPreviewRadius(float radius) {
    _pumpPreview->SetScale(radius, /*animate=*/true);
}
void PumpTowerView::SetPumpZoneScale(float scale) {
    _pumpZone->SetLocalScale({scale, scale, 1.f});
}

void PumpTowerView::PlayPumpEffect(Color color, float pumpingSeconds) {
    _pumpEffect->Effect().color = color;
    _pumpEffect->Play();
    // Fits the clip to the pumping time: 1.5 seconds of clip over 3 seconds of pumping gives a
    // speed of 0.5. The time must be above zero. The speed belongs to the animator, not to one
    // clip, so it holds until PlayEnd or Restore sets it back.
    _animator->SetSpeed(PumpClipSeconds / pumpingSeconds);
}

void PumpTowerView::PlayPumpAnimation() {
    _animator->Play("Pump");
}

void PumpTowerView::PlayEnd() {
    DestroySkinClone();
    _pumpPreview->ResetScale(/*animate=*/false);
    _pumpZone->SetActive(false);
    _pumpEffect->Stop();
    _splash->Restart();
    // Without this, the closing clip would run at the speed of the last pumping.
    _animator->SetSpeed(1.f);
    _animator->Play("Kill");
}

// Does nothing for a user without a skin configuration. The handle is overwritten, so an earlier
// clone has to be destroyed first.
void PumpTowerView::SpawnSkinClone(const PlayerBase& player, GameMode gameMode) {
    const Ref<SkinViewConfig> skin = player.GetSkinViewConfig();
    if (!skin) {
        return;
    }
    _characterSlot->SetRotation(player.Owner().Rotation());
    _skinClone = skin->Instantiate(*_characterSlot);
    _skinClone->Owner().SetLayerRecursively(Owner().Layer());
    // The clone takes the level of detail that the user has at this moment, or the highest if the
    // user has no view.
    _skinClone->SetSkinLOD(player.GetSkinView() ? player.GetSkinView()->CurrentSkinLODType() : SkinLODType::High);
    _skinClone->SetFacesCamera(true);
    _skinClone->SetCharacterAnimatorEnabled(false);
    if (const auto materials = ServiceController::TryGet<ReplaceCharacterMaterialController>()) {
        materials->ApplyGameplay(*_skinClone);
    }
    // The user's scale, the reflection and the crown are for the default mode alone.
    if (gameMode != GameMode::Default) {
        return;
    }
    _skinClone->Owner().SetLocalScale(player.CurrentScale());
    if (const auto textures = ServiceController::TryGet<ZonesTexturesReworkController>()) {
        ZonesTexturesReworkController::AppendReflectionMaterial(_skinClone->Owner(),
                                                                textures->SkinReflectionMaterial());
    }
    UpdateCloneCrown(player, /*instant=*/true);
}

// Can be called again whenever the crown may have changed: a crown already held is kept and shown
// with the new rank, and one that is no longer due goes back to the pool.
void PumpTowerView::UpdateCloneCrown(const PlayerBase& player, bool instant) {
    const auto* wearer = dynamic_cast<const Player*>(&player);
    if (!_skinClone || !_skinClone->CrownContainer() || !wearer || !wearer->HasCrown()) {
        ReturnCloneCrown();
        return;
    }
    const auto& pool = _crownViewsPool.TryGet();
    if (!_cloneCrown && pool && !pool->IsDisposed()) {
        _cloneCrown = pool->Get();
    }
    // Still empty if the pool is missing or disposed; the clone then goes without a crown.
    if (!_cloneCrown) {
        return;
    }
    Node& crown = _cloneCrown->Owner();
    crown.SetParent(_skinClone->CrownContainer(), /*keepWorldPose=*/false);
    crown.SetLocalPosition({});
    crown.SetLocalRotation({});
    _cloneCrown->SetShown(true, instant, wearer->CrownRank());
}

void PumpTowerView::ReturnCloneCrown() {
    // The handle is emptied first, so a second call finds nothing to return.
    const Handle<CrownView> crown = std::exchange(_cloneCrown, nullptr);
    const auto& pool = _crownViewsPool.TryGet();
    if (crown && pool && !pool->IsDisposed()) {
        crown->SetShown(false, /*instant=*/true, /*crownRank=*/-1);
        pool->Return(crown);
    }
}

void PumpTowerView::DestroySkinClone() {
    // The crown hangs on the clone, so it has to leave before the clone is destroyed.
    ReturnCloneCrown();
    if (const Handle<SkinView> clone = std::exchange(_skinClone, nullptr)) {
        Destroy(clone->Owner());
    }
}

void PumpTowerView::Restore() {
    // A spawn or despawn tween left running would overwrite the scale set next.
    Tween::KillAll(Owner());
    Owner().SetLocalScale(1.f);
    DestroySkinClone();
    _paint->SetTint(IdlePaint);
    for (const Handle<ParticleSystem>& effect : {_pumpEffect, _splash, _puff}) {
        effect->StopAndClear();
    }
    _animator->SetSpeed(1.f);
    _animator->Play("Idle");
    _pumpPreview->ResetScale(/*animate=*/false);
    _pumpZone->SetActive(true);
    SetPumpZoneScale(1.f);
}

} // namespace Corvel
