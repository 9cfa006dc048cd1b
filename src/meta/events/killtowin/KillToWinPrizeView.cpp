/*
 * Shows a prize and pays it out. A prize is either a chest or up to three rows, and that choice,
 * made as the model is set, is made again when paying. Coins, gems and a skin are granted at once,
 * with the animations following. A chest is stored first and opened after a delay, and while it
 * waits, its handle marks it as pending so that closing the screen can pass it on. The slot view
 * wraps one prize with its highlight and its overlay.
 */
#include "meta/events/killtowin/KillToWinPrizeView.h"

#include "chests/ChestUIView.h"
#include "chests/ChestsController.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "economy/header/HeaderView.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/data/FormatText.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "skins/SkinController.h"
#include "skins/SkinNotificationController.h"
#include "skins/model/SkinModel.h"
#include "ui/sprites/AsyncSpriteLoader.h"

namespace Corvel {

namespace {

constexpr float CheckmarkAppearSeconds = 0.3f;
constexpr float ChestOpenDelay = 2.f;
constexpr float RowInterval = 0.8f;
constexpr float HeaderSeconds = 0.2f;
constexpr float HeaderStaysSeconds = 4.f;

} // namespace

// Has to run before `Checkmarks`. It also clears the mark that the prize was handed out, so the
// next `Checkmarks` pays again.
void KillToWinPrizeView::Initialize(const KillToWinPrizeModel& model) {
    _model = model;
    _handedOut = false;
    const bool isChest = model.chestType.has_value();
    _chestGroup->SetActive(isChest);
    // Everything is hidden first, so a view that is filled again keeps no row of its former prize.
    for (const RewardSet& set : _rewards) {
        set.Container->SetActive(false);
        set.Checkmark->Owner().SetActive(false);
    }
    // A chest excludes the other rewards: amounts or a skin in the same model are neither shown
    // here nor paid in `Checkmarks`.
    if (isChest) {
        _chest->Init(*model.chestType);
        _chestCheckmark->Owner().SetActive(false);
        SetChestClaimed(false);
        return;
    }
    const auto showAmount = [](const RewardSet& set, Currency currency, int quantity) {
        set.Container->SetActive(true);
        set.Icon->SetSprite(CurrencySpriteHelper::GetSpriteForQuantity(currency, quantity));
        set.Text->SetText(FormatText("{0}", quantity));
    };
    // An amount of 0 leaves its row hidden, and hidden rows get no check mark later.
    if (model.coins != 0) {
        showAmount(_rewards[0], Currency::CO, model.coins);
    }
    if (model.gems != 0) {
        showAmount(_rewards[1], Currency::GE, model.gems);
    }
    LoadSkinIcon(model.skin, InitMainTokenSource(LifetimeToken())).Forget();
}

// The id is taken by value, since the coroutine may outlive the caller's string while it waits for
// the sprite.
Task<> KillToWinPrizeView::LoadSkinIcon(std::string skinId, CancellationToken token) {
    const RewardSet& set = _rewards[2];
    // The row stays hidden until the icon has loaded, and for good when there is no id, no skin
    // service or no such skin.
    set.Container->SetActive(false);
    const auto skins = ServiceController::TryGet<SkinController>();
    const Handle<SkinModel> skin = skins && !skinId.empty() ? skins->TryGetSkinById(skinId) : nullptr;
    if (!skin) {
        co_return;
    }
    set.Text->SetText(skin->Title());
    if (co_await ServiceController::Get<AsyncSpriteLoader>()->LoadSprite(skin->Icon(), set.Icon, token)) {
        set.Container->SetActive(true);
    }
}

void KillToWinPrizeView::SetChestClaimed(bool claimed) const {
    _chest->SetClaimed(claimed);
}

// The animated mark is active from the start but transparent, then shrinks from three times its
// size as it fades in. Without animation it appears at once and the delay is ignored.
void KillToWinPrizeView::ShowCheckmark(const Handle<Image>& checkmark, float delay, bool animate) {
    Node& node = checkmark->Owner();
    node.SetActive(true);
    if (!animate) {
        node.SetLocalScale(Vector3(1.f));
        checkmark->SetAlpha(1.f);
        return;
    }
    node.SetLocalScale(Vector3(3.f));
    checkmark->SetAlpha(0.f);
    Tween::Scale(node, 1.f, CheckmarkAppearSeconds).Ease(Ease::OutBack).Delay(delay).Link(node);
    Tween::Fade(*checkmark, 1.f, CheckmarkAppearSeconds).Delay(delay).Link(node);
}

void KillToWinPrizeView::Checkmarks(bool animate) {
    // One payout for each `Initialize`; a repeated call ends here.
    if (std::exchange(_handedOut, true)) {
        return;
    }
    if (_model.chestType) {
        // Stored before the wait, so closing the screen within those two seconds still leaves a
        // chest to pass on to home.
        _chestToOpen = ServiceController::Get<ChestsController>()->PreSave(*_model.chestType);
        ShowCheckmark(_chestCheckmark, ChestOpenDelay, animate);
        _chestOpening = DelayCall(ChestOpenDelay, [this] { OpenChest(); });
        return;
    }
    // The event screen hides the header as it opens, so it is brought back for the payout and
    // hidden again after 4 seconds. The handle is tested again then, as the header may be gone.
    const auto header = ServiceController::TryGet<HeaderView>();
    if (header) {
        header->Show(/*showPlus=*/false, /*instantly=*/false, /*fade=*/false, HeaderSeconds);
        DelayCall(HeaderStaysSeconds, [header] {
            if (header) {
                header->Hide(false, false, HeaderSeconds);
            }
        });
    }
    // The delay grows with visible rows alone: coins and a skin without gems are checked at 0 and
    // 0.8 seconds, with no gap between.
    float delay = 0.f;
    for (const RewardSet& set : _rewards) {
        if (set.Container->ActiveSelf()) {
            ShowCheckmark(set.Checkmark, delay, animate);
            delay += RowInterval;
        }
    }
    const Node& origin0 = _rewards[0].Checkmark->Owner();
    const Node& origin1 = _rewards[1].Checkmark->Owner();
    if (_model.coins >= 1) {
        CurrenciesController::AddCurrency(Currency::CO, _model.coins, Placement::killtowin_event,
                                          {.HudOptions = CurrencyHudOptions::BurstParticles(origin0, 2.f)});
    }
    if (_model.gems >= 1) {
        CurrenciesController::AddCurrency(Currency::GE, _model.gems, Placement::killtowin_event,
                                          {.HudOptions = CurrencyHudOptions::BurstParticles(origin1, 2.5f)});
    }
    // Unlocked whether or not the row is visible, because its icon may still be loading. The
    // popup's callback holds the skin and not the view.
    if (!_model.skin.empty()) {
        const auto skins = ServiceController::Get<SkinController>();
        const Handle<SkinModel> skin = skins->UnlockSkinById(_model.skin, "KillToWin");
        DelayCall(3.f, [skin] {
            if (const auto notifications = ServiceController::TryGet<SkinNotificationController>();
                notifications && skin) {
                notifications->ShowSkinUnlockedPopup(skin);
            }
        });
    }
}

void KillToWinPrizeView::OpenChest() {
    SetChestClaimed(true);
    // The exchange empties the handle, so a later `LeaveChestToHome` finds nothing pending and the
    // chest isn't handled twice.
    ServiceController::Get<ChestsController>()->Open(*_model.chestType, "kill_to_win", {},
                                                     std::exchange(_chestToOpen, nullptr), _chest->Owner(),
                                                     /*paidChest=*/false);
}

// Reached from the screen's closing and again on disposal; the empty handle makes the second call
// do nothing.
void KillToWinPrizeView::LeaveChestToHome() {
    if (!_chestToOpen) {
        return;
    }
    // Stopped first, or `OpenChest` could still run for a chest that was given away.
    _chestOpening.Kill();
    if (const auto chests = ServiceController::TryGet<ChestsController>()) {
        chests->LeaveToStartUpCheck(std::exchange(_chestToOpen, nullptr), "kill_to_win");
    }
}

void KillToWinPrizeView::OnDispose() {
    ClearMainTokenSource();
    LeaveChestToHome();
}

// With `isPlayer` set this pays the prize out, and doesn't merely change its look.
void KillToWinPlayerSlotView::SetClaimed(bool isPlayer, bool claimed) const {
    if (isPlayer) {
        _prize->Checkmarks(/*animate=*/true);
    }
    _prize->SetChestClaimed(claimed);
}

void KillToWinPlayerSlotView::SetActive(bool active) const {
    Tween::Fade(*_highlight, active ? 1.f : 0.f, 0.2f).Link(_highlight->Owner());
}

// Also sets the chest's claimed look, so enabling a slot again clears that look.
void KillToWinPlayerSlotView::SetDisabled(bool disabled) const {
    _prize->SetChestClaimed(disabled);
    _disabledOverlay->SetActive(disabled);
}

} // namespace Corvel
