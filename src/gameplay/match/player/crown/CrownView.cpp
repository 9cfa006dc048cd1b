/*
 * Switches a crown between shown and hidden and keeps its animator and particles in step with
 * `_isShown`. `SetShown` drives the change, `OnEnable` poses the animator again for the state
 * already held, and `CleanUp` resets that state between wearers. While `_hop` is set, each late
 * update overrides the crown's pose so that it follows another node.
 */
#include "gameplay/match/player/crown/CrownView.h"

#include "core/services/ServiceController.h"
#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/territory/arena/ZonesTexturesReworkController.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"

namespace Corvel {

void CrownView::SetShown(bool isShown, bool instant, int crownRank) {
    instant |= !FeatureManager::Configuration().GameplayVfx.Config().IsPlayerVFXEnabled;
    if (isShown) {
        // The rank goes in before `_isShown` flips: `ShowRank` pops a crown that is already
        // visible, while a first showing is left to the animator's `Enabled` flag.
        ShowRank(crownRank);
        ApplyZoneReflection();
        Owner().SetActive(true);
    }
    // Bursts belong to a change of state, so a repeated call with the same value plays none.
    if (std::exchange(_isShown, isShown) != isShown) {
        if (_fxAllowed) {
            (isShown ? _appearanceFx : _disappearanceFx)->Play();
        }
        RefreshIdleFx();
    }
    ApplyAnimatorShownState(instant);
    // An instant change also cuts off the burst started above. A gradual hide leaves the node
    // active, or its way out would not be seen.
    if (instant) {
        StopBursts();
        Owner().SetActive(isShown);
    }
}

void CrownView::OnEnable() {
    ApplyAnimatorShownState(/*instant=*/true);
    RefreshIdleFx();
}

void CrownView::ApplyAnimatorShownState(bool instant) {
    _animator->SetBool("Enabled", _isShown);
    if (instant) {
        // Time 1 is the settled end of the entry, and the idle state holds the model at scale 0.
        // Advancing by zero applies that pose without waiting for a frame.
        _animator->Play(_isShown ? "Crown_Appear" : "Crown_Idle", _isShown ? 1.f : 0.f);
        _animator->Advance(0.f);
    }
}

void CrownView::ApplyZoneReflection() {
    const auto textures = ServiceController::TryGet<ZonesTexturesReworkController>();
    // `CleanUp` leaves this flag alone, so a reused crown does not get the material appended
    // twice. If the feature is off, the next showing tries again.
    if (!_isReflectionApplied && textures && textures->AreReflectiveZonesEnabled()) {
        _isReflectionApplied = true;
        textures->AppendReflectionMaterial(*_renderer, textures->CrownReflectionMaterial());
    }
}

void CrownView::SetCrownFXAllowed(bool allowed) {
    _fxAllowed = allowed;
    if (!allowed) {
        StopBursts();
    }
    RefreshIdleFx();
}

void CrownView::StopBursts() {
    _appearanceFx->Stop();
    _disappearanceFx->Stop();
}

void CrownView::RefreshIdleFx() {
    if (_isShown && _fxAllowed) {
        _idleFx->Play();
    } else {
        _idleFx->Stop();
    }
}

void CrownView::AttachToHop(Node& hopTarget, const Node& slot, Vector3 hopRestLocal, Quaternion hopRestLocalRotation) {
    // A second call keeps the first offset and saved pose. A crown inside the target's own tree
    // already moves with it.
    if (_hop || Owner().IsWithin(hopTarget)) {
        return;
    }
    const Node* base = hopTarget.Parent();
    const Vector3 restPosition = base ? base->TransformPoint(hopRestLocal) : hopTarget.Position();
    const Quaternion restRotation = base ? base->Rotation() * hopRestLocalRotation : hopRestLocalRotation;
    // The slot is shifted by the hop's displacement so far, so attaching in mid-air gives the same
    // offset as at rest. Unrotated and unscaled, with rest at 0, the hop at 0.5 and the slot at 1,
    // the shifted point is 1.5, which is 1 from the hop.
    _hop = {hopTarget, hopTarget.InverseTransformPoint(slot.Position() + hopTarget.Position() - restPosition),
            Inverse(restRotation) * slot.Rotation(), Owner().LocalPosition(), Owner().LocalRotation()};
}

void CrownView::OnLateUpdate() {
    if (!_hop || !_hop->Target) {
        RestoreFromHop();
        return;
    }
    Owner().SetPosition(_hop->Target->TransformPoint(_hop->Position));
    Owner().SetRotation(_hop->Target->Rotation() * _hop->Rotation);
}

void CrownView::RestoreFromHop() {
    // Emptying `_hop` first makes a repeated call do nothing.
    if (const auto hop = std::exchange(_hop, std::nullopt)) {
        Owner().SetLocalPosition(hop->SlotPosition);
        Owner().SetLocalRotation(hop->SlotRotation);
    }
}

void CrownView::CleanUp() {
    RestoreFromHop();
    _isShown = false;
    _fxAllowed = true;
    _crownRank = -1;
}

} // namespace Corvel
