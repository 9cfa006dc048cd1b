/*
 * Runs the event's screen from opening to payout. Opening fills the prizes and bars from the
 * controller, then takes one of two paths. A completed race goes straight to the win sequence,
 * while a running one first animates the local player's bar from the count shown last to the real
 * one, sorting the column at every step. If the local player has finished, the win sequence
 * follows that animation. Order on screen comes from the shown counts, while the taken prizes come
 * from the real ones.
 */
#include "meta/events/killtowin/KillToWinScreenView.h"

#include "core/services/ServiceController.h"
#include "economy/header/HeaderView.h"
#include "engine/data/FormatText.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/events/killtowin/KillToWinConfig.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/events/killtowin/KillToWinPlayerView.h"
#include "meta/events/killtowin/KillToWinPrizeView.h"
#include "meta/home/HomeController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/texts/TimerView.h"
#include "ui/widgets/PersistentConfettiView.h"

#include <algorithm>
#include <ranges>

namespace Corvel {

namespace {

constexpr float HeaderSeconds = 0.2f;
constexpr float SettleSeconds = 0.8f;
// Equal to the 4 seconds the prize view keeps the header up plus the 0.2 seconds of hiding it.
constexpr float WinCloseDelay = 4.2f;
constexpr int PrizePlaces = 3;

} // namespace

void KillToWinScreenView::OnWake() {
    _close->Click.Subscribe(this, &KillToWinScreenView::Hide);
}

void KillToWinScreenView::Initialize(const KillToWinScreenData&) {
    const KillToWinConfig& config = KillToWinController::Config();
    _killsText->SetText(FormatText("{0}", config.Kills));
    auto& players = _controller->PlayerModels();
    for (std::size_t index = 0; index < _slots.size(); ++index) {
        _slots.at(index)->SetActive(false);
        _slots.at(index)->SetDisabled(false);
    }
    // Bars and racers share their index, so bar 0 is the local player's, which `OnOpen` relies on.
    for (std::size_t index = 0; index < _bars.size(); ++index) {
        _bars.at(index)->Initialize(players.at(index));
    }
}

void KillToWinScreenView::OnOpen() {
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(false, false, HeaderSeconds);
    }
    _timerPill->SetActive(true);
    _countdown->Initialize(_controller->EndDate());
    for (std::size_t place = 0; place < _slots.size(); ++place) {
        _slots.at(place)->Prize()->Initialize(_controller->PrizeModels().at(place));
    }
    const bool isCompleted = Data().IsCompleted;
    auto sorted = _controller->SortedPlayersByRealKills();
    // Done before the bars are initialised below, since they take their text and fill from the
    // shown counts.
    if (isCompleted) {
        _controller->SyncPseudoKillCounts();
    }
    for (int place = 0; place < PrizePlaces; ++place) {
        const KillToWinPlayerModel* racer = sorted.at(static_cast<std::size_t>(place));
        // A place is closed once an opponent who has finished holds it. In a completed race all
        // three are closed, and `WinSequence` opens the player's own again.
        SetSlotDisabled(place, isCompleted || (!racer->IsLocalPlayer() && racer->HasFinished()));
    }
    auto& players = _controller->PlayerModels();
    for (std::size_t index = 0; index < _bars.size(); ++index) {
        _bars.at(index)->Initialize(players.at(index));
    }
    // Needs the bars initialised, as each is found by its model. They still stick at this point,
    // unless an earlier opening left them sliding.
    UpdateSortingOrder();
    KillToWinPlayerModel& local = players[0];
    // A finished player can't close the screen until `WinSequence` brings the button back.
    SetCloseVisible(!local.HasFinished());
    if (isCompleted) {
        _timerPill->SetActive(false);
        // The position in the sorted list is the place from 0, so the third racer gives slot 2.
        const auto position = std::ranges::find_if(sorted, [](const auto* racer) { return racer->IsLocalPlayer(); });
        WinSequence(static_cast<int>(position - sorted.begin()));
        return;
    }
    const bool finished = local.HasFinished();
    // Bars slide while the order changes, and stick again once they have settled.
    const auto onStart = [this] {
        for (const auto& bar : _bars) {
            bar->stick = false;
        }
    };
    const auto onComplete = [this, finished] {
        // At the bars' follow rate of 10 a second, 0.8 seconds leaves well under a hundredth of
        // the way, so the jump to the exact place isn't noticed.
        DelayCall(SettleSeconds, [this, finished] {
            for (const auto& bar : _bars) {
                bar->stick = true;
            }
            if (finished) {
                WinSequence(_controller->PlayerModels()[0].finished);
            }
        });
    };
    // The local bar alone runs, as `Initialize` has already moved the opponents to their real
    // counts. Each step sorts the column anew, so the player is seen overtaking.
    _bars[0]->Animate(
        local.killCount, onStart, [this] { UpdateSortingOrder(); }, onComplete,
        finished ? Ease::Linear : Ease::InOutSine);
    // With the third place held by an opponent who has finished, the event ends at once, without
    // waiting for the animation.
    const KillToWinPlayerModel* third = sorted.at(PrizePlaces - 1);
    if (!third->IsLocalPlayer() && third->HasFinished()) {
        _controller->FinishEvent();
    }
}

// A chest still waiting to open is handed to home; slots with none pending do nothing.
void KillToWinScreenView::OnClose() {
    for (const auto& slot : _slots) {
        slot->Prize()->LeaveChestToHome();
    }
}

void KillToWinScreenView::UpdateSortingOrder() {
    const auto sorted = _controller->SortedPlayersByPseudoKills();
    for (std::size_t rank = 0; rank < sorted.size(); ++rank) {
        // Compared by address: the sorted list and the bars have to point at the same racer
        // objects. A bar's offset is its rank times height plus a gap of 12, so at a height of 124
        // rank 2 lies at -272.
        const auto bar = std::ranges::find_if(_bars, [&](const auto& view) { return view->Model() == sorted[rank]; });
        if (bar == _bars.end()) {
            continue;
        }
        (*bar)->slotY = -static_cast<float>(rank) * ((*bar)->Owner().Get<RectTransform>()->GetRect().height + 12.f);
        (*bar)->SetCrown(rank == 0);
    }
    // Lights the place the player holds by shown kills, so the light moves along with the
    // animation.
    for (std::size_t place = 0; place < _slots.size(); ++place) {
        _slots.at(place)->SetActive(sorted.at(place)->IsLocalPlayer());
    }
}

void KillToWinScreenView::SetSlotDisabled(int slot, bool disabled) const {
    _slots.at(static_cast<std::size_t>(slot))->SetDisabled(disabled);
}

// Takes the place from 0. Places 0 to 2 are paid and keep the close button back for 4.2 seconds;
// from 3 on there is no prize and the button appears at once.
void KillToWinScreenView::WinSequence(int slot) {
    if (slot < PrizePlaces) {
        PersistentConfettiView::TryPlay();
        DelayCall(WinCloseDelay, [this] {
            _timerPill->SetActive(false);
            SetCloseVisible(true);
        });
        const auto& prizeSlot = _slots.at(static_cast<std::size_t>(slot));
        // Has to come before `SetClaimed`, because enabling the slot also clears the chest's
        // claimed look.
        prizeSlot->SetDisabled(false);
        prizeSlot->SetClaimed(/*isPlayer=*/true, /*claimed=*/true);
    } else {
        _timerPill->SetActive(false);
        SetCloseVisible(true);
    }
    // Called right away in both cases, so ending the event doesn't depend on the delayed call
    // above.
    _controller->FinishEvent();
}

void KillToWinScreenView::SetCloseVisible(bool visible) const {
    _close->Owner().SetActive(visible);
}

// Restores the header that `OnOpen` hid, now with its plus, then opens home before the controller
// updates its button there.
void KillToWinScreenView::Hide() {
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Show(/*showPlus=*/true, false, false, HeaderSeconds);
    }
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::EventScreen);
    _controller->OnClose();
}

} // namespace Corvel
