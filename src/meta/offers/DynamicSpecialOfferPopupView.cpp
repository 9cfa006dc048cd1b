/*
 * Drives the open popup: it fills the bundle in as cards or as rows, hands the purchase to the
 * controller, and closes when the offer is bought or runs out. Initialize chooses the display, and
 * only the chosen one leaves check marks to play after a purchase. Input stays blocked from the
 * tap on the buy button until the purchase fails or the check marks have been seen.
 */
#include "meta/offers/DynamicSpecialOfferPopupView.h"

#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "economy/display/RewardView.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/ImprovedSpecialOfferConfig.h"
#include "meta/offers/LocalTestStore.h"
#include "meta/offers/SpecialOfferCheckmarkView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"
#include "ui/texts/TimerView.h"

namespace Corvel {

namespace {

/// Long enough to see the check marks come.
constexpr float CheckMarkSeconds = 0.8f;
/// As a card's own check mark sounds.
constexpr float CheckMarkSoundDelay = 0.1f;

bool IsImproved() {
    return FeatureManager::Configuration().ImprovedSpecialOffer.IsEnabled();
}

} // namespace

void DynamicSpecialOfferPopupView::Initialize(const DynamicSpecialOfferPopupData& data) {
    const SpecialOfferContent& content = data.Content;
    _timer->Initialize(content.EndTime, WhileAlive(this, [this] { Close(); }), /*pulse=*/false);
    _price->SetText(LocalTestStore::FormatPrice(content.PriceCents));
    const bool improved = IsImproved();
    // The parent is the tray, so the strip with the running name goes away together with the
    // cards.
    _cards->Parent()->SetActive(!improved);
    _rows->SetActive(improved);
    _value->SetActive(improved);
    if (improved) {
        ShowRows(content);
    } else {
        ShowCards(content);
    }
}

Handle<SkinModel> DynamicSpecialOfferPopupView::SkinOfOffer(const SpecialOfferContent& content) {
    const auto skins = ServiceController::TryGet<SkinController>();
    return skins && !content.SkinId.empty() ? skins->TryGetSkinById(content.SkinId) : nullptr;
}

void DynamicSpecialOfferPopupView::Buy() {
    // The block is taken before the call, because Purchase may answer at once and OnPurchaseEnded
    // then releases it. The button's position is where the bought currencies burst from.
    _purchaseBlock = AcquireInputBlock();
    _offer->Purchase(_buy->Position(), WhileAlive(this, [this](bool success) { OnPurchaseEnded(success); }));
}

void DynamicSpecialOfferPopupView::OnPurchaseEnded(bool success) {
    if (!success) {
        _purchaseBlock.Dispose();
        return;
    }
    CloseAfterCheckMarks(LifetimeToken()).Forget();
}

Task<> DynamicSpecialOfferPopupView::CloseAfterCheckMarks(CancellationToken token) {
    for (const Handle<RewardView>& card : _cardViews) {
        if (card) {
            card->EnableCheckMark(/*animate=*/true);
        }
    }
    for (const Handle<SpecialOfferCheckmarkView>& checkmark : _rowCheckmarks) {
        if (checkmark) {
            checkmark->Show();
        }
    }
    // One sound serves all the rows together, however many there are.
    if (!_rowCheckmarks.empty()) {
        DelayCall(CheckMarkSoundDelay, [] { UIFeedback::Play(HapticGroups::None, "Checkmark"); });
    }
    // With no marks to show, the popup closes without the wait.
    if (!_cardViews.empty() || !_rowCheckmarks.empty()) {
        co_await Delay(CheckMarkSeconds, token);
    }
    _purchaseBlock.Dispose();
    Close();
}

} // namespace Corvel
