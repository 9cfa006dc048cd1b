/*
 * Works out whether a player is due a crown and borrows one from the pool to wear. Being due
 * (`_hasCrown`) is kept apart from being visible, which also needs the allowance from
 * `AllowAfterDelay` and a started player. A crown no longer due moves to `_retiring` for its exit,
 * and returns to the pool through `Retire` or, sooner, through `Clear`.
 */
#include "gameplay/match/player/crown/PlayerCrown.h"

#include "engine/async/Waits.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/crown/CrownView.h"
#include "gameplay/match/player/crown/CrownViewsPool.h"
#include "skins/view/SkinView.h"

namespace Corvel {
namespace {

// Outlasts the crown's exit clip of 0.3 seconds and its burst particles, which live 0.55 at most.
constexpr float ReturnCrownDelay = 1.f;
constexpr float PlainCrownDelay = 3.f;

bool AreCrownsRanked() {
    return FeatureManager::Configuration().CrownProgression.IsEnabled();
}

} // namespace

PlayerCrown::PlayerCrown(Player& player) : _player(player) {}

void PlayerCrown::SetIsKing(bool isKing, int rank) {
    // Without a skin the call is dropped whole, and the earlier standing is kept.
    if (!_player->GetSkinView()) {
        return;
    }
    _isKing = isKing;
    _rank = NoRank;
    if (AreCrownsRanked()) {
        // With ranks on, a king without a rank counts as 0, while one with rank 1 keeps it. With
        // ranks off, only the king is due a crown.
        _rank = isKing && rank == NoRank ? 0 : rank;
    }
    _hasCrown = isKing || CrownView::IsRanked(_rank);
    if (!_hasCrown) {
        if (_crown) {
            // `_crown` is emptied at once, so a crown due again during the exit is a fresh one
            // from the pool.
            StartRoutine(Retire(std::exchange(_crown, nullptr))).Forget();
        }
    } else if (EnsureCrown()) {
        Show(MayShow() && !_player->IsPumping(), /*instant=*/false);
    }
}

void PlayerCrown::AllowAfterDelay() {
    StartRoutine(AllowCrowns()).Forget();
}

Task<> PlayerCrown::AllowCrowns() {
    if (!AreCrownsRanked()) {
        co_await Wait::Seconds(PlainCrownDelay);
    }
    _isCrownAllowed = true;
    // Applies the standing that was recorded during the wait.
    Refresh();
}

bool PlayerCrown::MayShow() const {
    return _hasCrown && _isCrownAllowed && _player->IsStarted();
}

bool PlayerCrown::EnsureCrown() {
    if (_crown || !_player->GetSkinView() || !_crownViewsPool.TryGet()) {
        return static_cast<bool>(_crown);
    }
    _crown = _crownViewsPool->Get();
    if (!_crown) {
        return false;
    }
    const Handle<Node>& slot = _player->GetSkinView()->CrownContainer();
    Node& node = _crown->Owner();
    // Dropping the world pose lets a pooled crown snap to its new slot.
    node.SetParent(slot, /*keepWorldPose=*/false);
    node.SetLocalPosition({});
    node.SetLocalRotation({});
    // A crown has one size, whatever the skin's.
    node.SetLocalScale(1.f / _player->GetSkinView()->RestLocalScale());
    return true;
}

void PlayerCrown::Show(bool isShown, bool instant) {
    _crown->SetShown(isShown, instant, _rank);
    // A crown that arrives in mid-jump has to be tied to the hopping body here. One that already
    // follows it is left as it is.
    if (_player->IsJumping()) {
        SyncHopFollow(true);
    }
}

void PlayerCrown::Hide() {
    if (_crown) {
        _crown->SetShown(false, /*instant=*/false, NoRank);
    }
}

void PlayerCrown::Reveal() {
    if (_hasCrown && EnsureCrown()) {
        Show(MayShow(), /*instant=*/true);
    }
}

void PlayerCrown::RefreshOnSkin(bool isSkinShown) {
    if (!_crown) {
        return;
    }
    // Hiding first makes the showing below count as a change, which starts the idle effect again.
    _crown->SetShown(false, /*instant=*/true, NoRank);
    if (isSkinShown && MayShow()) {
        _crown->SetShown(true, /*instant=*/true, _rank);
    }
}

void PlayerCrown::SetFXAllowed(bool allowed) {
    if (_crown) {
        _crown->SetCrownFXAllowed(allowed);
    }
}

void PlayerCrown::SyncHopFollow(bool jumping) {
    if (!jumping) {
        _hopRest.reset();
        if (_crown) {
            _crown->RestoreFromHop();
        }
        return;
    }
    const Handle<SkinView> skin = _player->GetSkinView();
    const Handle<Node> hop = skin ? skin->SoftbodySkinTransform() : nullptr;
    if (!hop) {
        return;
    }
    // The first call of a jump takes the body's pose as its rest, so it must come before the hop
    // moves the body. Later calls in the same jump reuse it.
    if (!_hopRest) {
        _hopRest = {hop->LocalPosition(), hop->LocalRotation()};
    }
    if (_crown) {
        _crown->AttachToHop(*hop, *skin->CrownContainer(), _hopRest->Position, _hopRest->Rotation);
    }
}

Task<> PlayerCrown::Retire(Handle<CrownView> crown) {
    crown->SetShown(false, /*instant=*/false, NoRank);
    _retiring.push_back(crown);
    co_await Wait::Seconds(ReturnCrownDelay);
    // `Clear` may have given the crown back during the wait. The list then no longer holds it, and
    // it is not returned twice.
    if (std::erase(_retiring, crown) > 0) {
        CrownViewsPool::GiveBack(crown);
    }
}

void PlayerCrown::Clear() {
    CrownViewsPool::GiveBack(std::exchange(_crown, nullptr));
    for (const Handle<CrownView>& crown : std::exchange(_retiring, {})) {
        CrownViewsPool::GiveBack(crown);
    }
}

void PlayerCrown::Reset() {
    // Stopped first, so that a pending `AllowCrowns` cannot allow crowns again after the reset.
    // Crowns whose `Retire` is cut short are still listed, and `Clear` returns them.
    StopAllRoutines();
    Clear();
    _hopRest.reset();
    _rank = NoRank;
    _isKing = false;
    _hasCrown = false;
    _isCrownAllowed = false;
}

} // namespace Corvel
