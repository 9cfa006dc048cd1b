/*
 * Carries a launcher shortcut's request into the game, most of the work being for the free chest.
 * HandleFreeChest grants it at once if home has been shown before; otherwise it raises a flag that
 * OnHomeShown spends. A grant ends in one of three ways: the chest is opened now, saved for the
 * start-up check, or saved and held until the open popup closes. The two UI subscriptions serve
 * that last wait, and StopWaitingForMenu ends them and hands over a chest that is still held.
 */
#include "appservices/shortcuts/ShortcutRouter.h"

#include "appservices/shortcuts/ShortcutsService.h"
#include "characters/CharactersManager.h"
#include "chests/ChestType.h"
#include "chests/ChestsController.h"
#include "core/logging/VandorLogger.h"
#include "engine/platform/Links.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/IGameModeController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/settings/SupportLink.h"
#include "meta/levelend/BaseLevelEndScreenView.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIPopupView.h"

#include <utility>

namespace Corvel {

void ShortcutRouter::HandleFreeChest() {
    if (ShortcutsService::IsFreeChestClaimed()) {
        return;
    }
    // _homeShown stays true once set, so a request that arrives during a match also comes this
    // way; the grant then saves the chest instead of opening it.
    if (_homeShown && TryClaimFreeChest(/*saveOnly=*/false)) {
        return;
    }
    // Reached before home was first shown, or when the grant failed; the next OnHomeShown tries
    // again.
    _freeChestPending = true;
}

void ShortcutRouter::HandleStay() {
    TrackingHelper::TrackShortcutStayOpened();
}

void ShortcutRouter::HandleHelp() {
    const std::string link = SupportLink::Build();
    if (link.empty() || !Links::Open(link)) {
        VandorLogger::LogWarning("ShortcutRouter: the help page cannot be opened", LogCategory::General);
    }
}

void ShortcutRouter::OnHomeShown() {
    _homeShown = true;
    // The flag falls after a successful grant, so a failed one is tried again at the next call.
    if (_freeChestPending && TryClaimFreeChest(/*saveOnly=*/true)) {
        _freeChestPending = false;
    }
}

bool ShortcutRouter::TryClaimFreeChest(bool saveOnly) {
    if (!TryGrantFreeChest(saveOnly)) {
        return false;
    }
    TrackingHelper::TrackShortcutFreeChestClaimed();
    // The claim is recorded after the grant, so a failed grant does not use up the shortcut.
    if (const auto& shortcuts = _shortcuts.TryGet()) {
        shortcuts->MarkFreeChestClaimed();
    }
    return true;
}

bool ShortcutRouter::TryGrantFreeChest(bool saveOnly) {
    const auto& chests = _chests.TryGet();
    if (!chests) {
        VandorLogger::LogWarning("ShortcutRouter: ChestsController unavailable, dropping free chest route",
                                 LogCategory::General);
        return false;
    }
    const auto& characters = _characters.TryGet();
    const ChestType type = characters && characters->CanShowPowers() ? ChestType::Rare : ChestType::Classic;
    // This test comes before the popup test: a popup over a running match saves the chest rather
    // than waiting for the popup to close.
    if (saveOnly || IsChestOpeningBlocked()) {
        chests->LeaveToStartUpCheck(chests->PreSave(type), std::string(FreeChestSource));
        return true;
    }
    if (IsPopupOpen()) {
        _deferredChest = chests->PreSave(type);
        _deferredChestType = type;
        WaitForMenu();
        return true;
    }
    chests->Open(CurrencyAmount::Chest(type), std::string(FreeChestSource), {}, nullptr, nullptr);
    return true;
}

bool ShortcutRouter::IsChestOpeningBlocked() const {
    const auto& ui = _ui.TryGet();
    // With no UI the answer is "blocked", which sends the chest down the saving path.
    if (!ui) {
        return true;
    }
    if (ui->CurrentScreen().As<BaseLevelEndScreenView>()) {
        return true;
    }
    const auto& flow = _gameFlow.TryGet();
    const auto& mode = flow ? flow->CurrentGameMode() : Handle<IGameModeController>();
    return mode && mode->IsInGame();
}

bool ShortcutRouter::IsPopupOpen() const {
    const auto& ui = _ui.TryGet();
    const Handle<UIPopupView> popup = ui ? ui->CurrentPopup() : Handle<UIPopupView>();
    return popup && popup->IsOpen();
}

void ShortcutRouter::WaitForMenu() {
    const auto& ui = _ui.TryGet();
    if (!ui) {
        return;
    }
    // Removing first keeps one subscription to each event if a wait begins while another stands.
    ui->PopupClosed.UnsubscribeAll(this);
    ui->ScreenOpened.UnsubscribeAll(this);
    ui->PopupClosed.Subscribe(this, &ShortcutRouter::OnPopupClosed);
    ui->ScreenOpened.Subscribe(this, &ShortcutRouter::OnScreenOpened);
}

void ShortcutRouter::StopWaitingForMenu() {
    // What is forgotten here stays among the pending chests, where it was saved, and home shows it.
    if (const Ref<ChestPrize> forgotten = std::exchange(_deferredChest, nullptr)) {
        if (const auto& chests = _chests.TryGet()) {
            chests->LeaveToStartUpCheck(forgotten, std::string(FreeChestSource));
        }
    }
    if (const auto& ui = _ui.TryGet()) {
        ui->PopupClosed.UnsubscribeAll(this);
        ui->ScreenOpened.UnsubscribeAll(this);
    }
}

void ShortcutRouter::OnPopupClosed(const Handle<UIPopupView>& /*popup*/) {
    if (_deferredChest && !IsChestOpeningBlocked()) {
        // Another popup is still up, so the subscriptions stay and its closing tries again.
        if (IsPopupOpen()) {
            return;
        }
        const auto& chests = _chests.TryGet();
        if (chests && !chests->IsChestFlowActive()) {
            // The prize is taken out before StopWaitingForMenu, which would otherwise find it and
            // leave it to the start-up check although it is opened here.
            const Ref<ChestPrize> prize = std::exchange(_deferredChest, nullptr);
            const ChestType type = _deferredChestType;
            StopWaitingForMenu();
            chests->Open(CurrencyAmount::Chest(type), std::string(FreeChestSource), {}, prize, nullptr);
            return;
        }
    }
    // Opening is blocked, a chest flow is running or nothing is held: the wait ends, and a held
    // chest goes to the start-up check.
    StopWaitingForMenu();
}

void ShortcutRouter::OnScreenOpened(const Handle<UIScreenView>& screen) {
    if (screen.As<HomeScreenView>()) {
        StopWaitingForMenu();
    }
}

} // namespace Corvel
