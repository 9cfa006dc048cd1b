/*
 * Shows at most one control hint at a time, chosen anew on every update: steering while the match
 * waits for a press, then for a few seconds the boost hint. The boost hint comes at most once per
 * activation, and a stored number limits how many activations may show it. All changes pass
 * through one method, which fades the old hint out and the new one in.
 */
#include "gameplay/hud/hints/ControlHintsView.h"

#include "core/storage/VandorStorage.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostBehavior.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"

#include <utility>

namespace Corvel {

namespace {

constexpr const char* BoostHintsLeftKey = "BoostHintsLeft";
/// In that many matches, unless the player boosts sooner.
constexpr int BoostHints = 3;
constexpr float BoostHintSeconds = 5.f;
constexpr float AppearSeconds = 0.35f;
constexpr float AppearScale = 0.7f;
constexpr float VanishSeconds = 0.2f;

int BoostHintsLeft() {
    return VandorStorage::GetInt(BoostHintsLeftKey, BoostHints);
}

bool CanBoost(const Player& player) {
    // There must be a train with at least one car, or the hint would suggest a boost with nothing
    // to ride along.
    return player.IsEnemyTrainSpeedboostEnabled() && player.Train() && !player.Train()->Cars().empty();
}

bool IsBoosting(const Player& player) {
    const auto& boost = player.GetEnemyTrainSpeedboostBehavior();
    return boost && boost->IsBoosting(/*gracePeriod=*/0.f);
}

} // namespace

void ControlHintsView::Activate() {
    _isActive = true;
    // Decided once per activation, so using up the stored number during the match does not affect
    // a hint already due.
    _isBoostHintDue = BoostHintsLeft() > 0;
}

void ControlHintsView::Deactivate() {
    _isActive = false;
    _boostHintEnd = 0.f;
    Show(nullptr);
}

void ControlHintsView::OnUpdate() {
    if (!_isActive || !_match.TryGet()) {
        return;
    }
    const Handle<Player> player = _match->GetLocalPlayer();
    if (!player || player->IsDead()) {
        Show(nullptr);
    } else if (player->IsWaitingForPress()) {
        Show(_steering);
    } else {
        UpdateBoostHint(*player);
        // The hint's end is only a time to compare with; setting it to 0 hides the hint in the
        // same update.
        Show(Time::Now() < _boostHintEnd ? _boost : nullptr);
    }
}

void ControlHintsView::UpdateBoostHint(const Player& player) {
    if (_isBoostHintDue && CanBoost(player)) {
        _isBoostHintDue = false;
        _boostHintEnd = Time::Now() + BoostHintSeconds;
        // Counted when shown, not when followed: 3 becomes 2, then 1, then 0, and the fourth
        // activation has no hint due.
        VandorStorage::SetInt(BoostHintsLeftKey, BoostHintsLeft() - 1);
    } else if (_shown == _boost && IsBoosting(player)) {
        _boostHintEnd = 0.f;
        VandorStorage::SetInt(BoostHintsLeftKey, 0);
    }
}

void ControlHintsView::Show(const Handle<CanvasGroup>& hint) {
    // Called on every update, so an unchanged hint must return here or its tweens would restart
    // each frame.
    if (hint == _shown) {
        return;
    }
    if (const Handle<CanvasGroup> last = std::exchange(_shown, hint)) {
        Tween::KillAll(*last);
        Tween::Fade(*last, 0.f, VanishSeconds).Unscaled().OnComplete(this, [last] { last->Owner().SetActive(false); });
    }
    if (hint) {
        hint->Owner().SetActive(true);
        // A hint called back while fading out still has a tween whose end would deactivate it;
        // that tween has to go first.
        Tween::KillAll(*hint);
        Tween::Fade(*hint, 1.f, AppearSeconds).From(0.f).Unscaled();
        Tween::Scale(hint->Owner(), 1.f, AppearSeconds).From(Vector3(AppearScale)).Ease(Ease::OutBack).Unscaled();
    }
}

} // namespace Corvel
