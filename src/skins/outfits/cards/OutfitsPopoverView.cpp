/*
 * Runs the outfits panel from opening to closing. Open slides it up, rebuilds the cards, counts
 * the unlocked outfits and scrolls to the worn one; the cards report back through OnSelect and
 * OnUnlock. A downward swipe ends in Close, which tells the opener at once and deactivates the
 * panel after its slide. The list of shown outfits feeds both the cards and the count, so
 * ShowCards has to run before UpdateCount.
 */
#include "skins/outfits/cards/OutfitsPopoverView.h"

#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/CharacterOutfitsConfig.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "skins/outfits/SkinOutfitData.h"
#include "skins/outfits/cards/OutfitsCardView.h"
#include "ui/components/UIFeedback.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr float OpenSeconds = 0.2f;
constexpr float CloseSeconds = 0.1f;
constexpr float ElasticAgainSeconds = 0.5f;
/// Screen pixels down that make a swipe.
constexpr float SwipeDistance = 60.f;

} // namespace

// Both slides are measured from this position, so it has to be read before the first Open moves
// the panel.
void OutfitsPopoverView::OnWake() {
    _restPosition = _panelRectTransform->AnchoredPosition();
}

void OutfitsPopoverView::Open(Handle<Corvel::SkinModel> skinModel, Action onClose, Action onSelect) {
    _skinModel = std::move(skinModel);
    _onClose = std::move(onClose);
    _onSelect = std::move(onSelect);
    _isOpen = true;
    Owner().SetActive(true);
    // Reopening during the closing slide must stop that tween, since its completion would
    // deactivate the panel just opened.
    Tween::KillAll(_panelRectTransform->Owner());
    _panelRectTransform->SetAnchoredPosition(_restPosition - Vector2{0.f, PanelHeight});
    Tween::AnchoredMove(*_panelRectTransform, _restPosition, OpenSeconds).Ease(Ease::OutBack);

    const auto character = CharactersUtils::GetCharacterBySkinId(_skinModel->Id());
    // A skin without a character of its own falls back to the skin's title.
    const std::string name = character ? character->ViewConfig().Name() : _skinModel->Title();
    _outfitsTitle->SetText(Localization::Translate("CharacterOutfits/co_skin_title", {{"CO_SKIN_PARAMETER", name}}));

    const std::string current = CharacterOutfitPersistentData::GetCurrentOutfit(_skinModel->Id());
    ShowCards(current);
    UpdateCount();
    ScrollToCard(current);
}

void OutfitsPopoverView::ShowCards(const std::string& current) {
    _outfitsCardViews.clear();
    // Counting down keeps the indexes still to visit valid even when a destroyed child leaves the
    // list at once.
    for (int index = _outfitsCardContainer->ChildCount() - 1; index >= 0; --index) {
        Destroy(_outfitsCardContainer->Child(index));
    }
    _outfitsToShow.clear();
    const auto& config = CharacterOutfitsController::Config();
    for (const auto& outfit : _skinModel->SkinOutfits()) {
        if (config.TestingLayerContains(outfit->TestingLayer)) {
            _outfitsToShow.emplace_back(outfit);
        }
    }
    for (const Handle<SkinOutfitData>& outfit : _outfitsToShow) {
        const Ref<OutfitsCardView> card = OutfitsCardView::Build(*_outfitsCardContainer);
        // The callbacks hold a bare pointer to this popover, so a card must not outlive it; the
        // cards are built inside its panel.
        card->SetData(_skinModel, outfit, [this] { OnSelect(); }, [this] { OnUnlock(); });
        _outfitsCardViews.emplace_back(card);
        if (outfit->Id == current) {
            card->SetSelected(true);
        }
    }
}

void OutfitsPopoverView::ScrollToCard(const std::string& outfitId) {
    const auto worn =
        std::ranges::find_if(_outfitsCardViews, [&](const auto& card) { return card->OutfitData()->Id == outfitId; });
    if (worn == _outfitsCardViews.end()) {
        return;
    }
    const auto count = static_cast<float>(_outfitsCardViews.size());
    const auto index = static_cast<float>(worn - _outfitsCardViews.begin());
    // Spreads the cards over 0 to 1: the fourth of five gives 3 / 4 = 0.75, or 0.25 when mirrored.
    // A lone card would divide by zero, so it gets 0.
    const float share = count > 1.f ? index / (count - 1.f) : 0.f;
    // The scroll's shares run from the window's left; cards that read from the right start at its right.
    const bool isTurned = _outfitsScrollRect->Content().IsMirrored();
    _outfitsScrollRect->SetElastic(false);
    _outfitsScrollRect->SetNormalizedPosition(HorizontalAxis, isTurned ? 1.f - share : share);
    DelayCall(ElasticAgainSeconds, [this] { _outfitsScrollRect->SetElastic(true); });
}

void OutfitsPopoverView::Close() {
    if (!_isOpen) {
        return;
    }
    // Cleared before the callback runs, so a Close called from within it returns at once.
    _isOpen = false;
    Tween::AnchoredMove(*_panelRectTransform, _restPosition - Vector2{0.f, PanelHeight}, CloseSeconds)
        .OnComplete(this, [this] { Owner().SetActive(false); });
    if (_onClose) {
        _onClose();
    }
}

void OutfitsPopoverView::UpdateCount() {
    // Outfits outside the testing layer are in neither number: four unlocked of six shown read
    // "4/6".
    const auto unlocked =
        std::ranges::count_if(_outfitsToShow, [](const auto& outfit) { return outfit && outfit->IsUnlocked; });
    _countText->SetText(fmt::format("{}/{}", unlocked, _outfitsToShow.size()));
}

void OutfitsPopoverView::OnSwipe(LayoutAxis axis, bool isDown) {
    // While a popup is up, the swipe is ignored and the panel stays open beneath it.
    if (axis != VerticalAxis || !isDown || ServiceController::Get<UIController>()->CurrentPopup()) {
        return;
    }
    UIFeedback::Play(HapticGroups::UiDefaultClick, "Tap");
    Close();
}

// The opener hears of the choice first, then the mark is taken off every card, which spares
// tracking which one had it.
void OutfitsPopoverView::OnSelect() {
    if (_onSelect) {
        _onSelect();
    }
    // The tapped card selects itself right after.
    for (const Handle<OutfitsCardView>& card : _outfitsCardViews) {
        if (card) {
            card->SetSelected(false);
        }
    }
}

void OutfitsPopoverView::OnBeginDrag(PointerEvent& event) {
    _dragStart = event.pressPosition;
}

void OutfitsPopoverView::OnEndDrag(PointerEvent& event) {
    const Vector2 moved = event.position - _dragStart;
    // Down is negative y. A drag of (20, -80) closes the panel; (90, -80) is mostly sideways and
    // does not, nor does (0, -60), since the distance must be exceeded.
    if (std::abs(moved.y) > std::abs(moved.x) && moved.y < -SwipeDistance) {
        OnSwipe(VerticalAxis, /*isDown=*/true);
    }
}

} // namespace Corvel
