/*
 * Shows a pooled crown on the skin of the player that a leader change names, and takes it away
 * when the lead passes on, the player dies or the view is deactivated. A leader change can come
 * before the skin has a crown container; SetIsKing then only records the flag, and OnSkinLoaded
 * replays it. Losing the lead hides the crown and returns it after a delay, while death and
 * deactivation give it back at once.
 */
#include "online/views/effects/PlayerCrownView.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/crown/CrownViewsPool.h"
#include "online/simulation/Frame.h"
#include "online/views/player/PlayerViewCuller.h"
#include "skins/view/SkinView.h"

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr int PlainCrown = -1;

} // namespace

void PlayerCrownView::OnActivate(const Frame& frame) {
    if (frame.Config().IsTeamBattle()) {
        return;
    }
    Subscribe<EventOnLeaderChanged>(
        [this](const EventOnLeaderChanged& change) { SetIsKing(change.NewLeader == Entity()); });
    Subscribe<EventOnPlayerDeath>([this](const EventOnPlayerDeath& death) {
        if (death.Player == Entity()) {
            ClearNow();
        }
    });
}

void PlayerCrownView::OnSkinLoaded(const SkinViewConfig&) {
    const Handle<SkinView> skin = GetSkinView();
    const Handle<Node> container = skin ? skin->CrownContainer() : nullptr;
    const Node* scaled = container && container->Parent() ? container->Parent() : &Owner();
    const Vector3 scale = scaled->LocalScale();
    // A parent scaled by 2 gives 0.5 here, so the crown does not grow with it.
    _inverseScale = {1.f / scale.x, 1.f / scale.y, 1.f / scale.z};
    if (_isKing && !_crown) {
        // SetIsKing does not create a crown for an unchanged flag, so the flag is dropped first to
        // make it fetch one.
        _isKing = false;
        SetIsKing(true);
    }
}

void PlayerCrownView::SetIsKing(bool isKing) {
    const Handle<SkinView> skin = GetSkinView();
    if (!skin || !skin->CrownContainer()) {
        _isKing = isKing;
        return;
    }
    if (isKing == _isKing) {
        if (_crown) {
            _crown->SetShown(isKing, /*instant=*/false, PlainCrown);
        }
        return;
    }
    _isKing = isKing;
    if (!isKing) {
        // The crown leaves the field before the wait starts, so a lead regained within that second
        // takes another one from the pool.
        if (const Handle<CrownView> crown = std::exchange(_crown, nullptr)) {
            HideAndReturn(crown, LifetimeToken()).Forget();
        }
        return;
    }
    if (_crown) {
        VandorLogger::LogWarning("Trying to create Crown when one already exists.");
    } else if (_crownViewsPool.TryGet()) {
        _crown = _crownViewsPool->Get();
    }
    // Without a pool the flag stays set, and the next skin load tries again.
    if (!_crown) {
        return;
    }
    Node& node = _crown->Owner();
    node.SetParent(skin->CrownContainer(), /*keepWorldPose=*/false);
    node.SetLocalPosition({});
    node.SetLocalRotation({});
    node.SetLocalScale(_inverseScale);
    _crown->SetShown(true, /*instant=*/false, PlainCrown);
    if (const Handle<PlayerViewCuller> culler = Owner().GetInParent<PlayerViewCuller>(Search::IncludeInactive)) {
        culler->ReapplyIfHidden();
    }
}

Task<> PlayerCrownView::HideAndReturn(Handle<CrownView> crown, CancellationToken token) {
    crown->SetShown(false, /*instant=*/false, PlainCrown);
    co_await Wait::Seconds(ReturnCrownDelay, token);
    CrownViewsPool::GiveBack(crown);
}

void PlayerCrownView::ClearNow() {
    CrownViewsPool::GiveBack(std::exchange(_crown, nullptr));
    _isKing = false;
}

void PlayerCrownView::OnDeactivate() {
    ClearNow();
}

} // namespace Corvel::Online
