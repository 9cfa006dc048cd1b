/*
 * Runs the event screen from its opening to its close. Initialize blocks input, PlayAsync fills
 * the screen from the data and plays the entrance, PlayRewardMilestoneAnimation grants and shows a
 * milestone's prizes, and ShowContinueButton lifts the block and brings the way out. The bubbles
 * are held bottom first, so that they share their index with the milestones. Chests granted but
 * not yet opened wait in a queue, which the reward animation empties one by one and OnClosed hands
 * over if any are left.
 */
#include "meta/events/collecttowin/view/CollectToWinScreenView.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/haptics/NewHapticController.h"
#include "chests/ChestsConfig.h"
#include "chests/ChestsController.h"
#include "core/assets/AssetLoadExtensions.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "economy/CurrenciesController.h"
#include "economy/header/HeaderView.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "meta/events/collecttowin/CollectToWinContent.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/events/collecttowin/view/CollectToWinBubbleLayoutView.h"
#include "meta/events/collecttowin/view/CollectToWinFillbarView.h"
#include "meta/events/collecttowin/view/CollectToWinPrizeBubbleView.h"
#include "meta/events/collecttowin/view/CollectToWinPrizeView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/parts/Plate.h"
#include "ui/sprites/AsyncSpriteLoader.h"
#include "ui/widgets/PersistentConfettiView.h"
#include "utils/extensions/Transforms.h"
#include "utils/formatting/TimeUpdateHelper.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <ranges>

namespace Corvel {

namespace {

constexpr float HeaderSeconds = 0.2f;
constexpr float FirstGrantDelay = 1.3f;
constexpr float ChestStep = 0.5f;
constexpr float CurrencyStep = 0.6f;

} // namespace

void CollectToWinScreenView::OnWake() {
    _backButton->Click.Subscribe(this, &CollectToWinScreenView::OnBackClicked);
}

void CollectToWinScreenView::Initialize(const CollectToWinScreenData&) {
    // Held through the entrance and rewards until ShowContinueButton, or until OnClosed if the
    // screen closes earlier.
    _openSequenceBlock = AcquireInputBlock();
}

void CollectToWinScreenView::OnOpen() {
    SetHeaderY(_headerYHidden);
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(false, false, HeaderSeconds);
    }
}

void CollectToWinScreenView::OnClosed() {
    SetHeaderY(_headerYHidden);
    _openSequenceBlock.Dispose();
    // Closed before its chests opened: home shows them instead, in this session.
    if (const auto chests = ServiceController::TryGet<ChestsController>()) {
        // The exchange empties the queue before the loop, so a second close finds nothing to hand
        // over again.
        for (const Ref<ChestPrize>& prize : std::exchange(_chestsToShow, {})) {
            chests->LeaveToStartUpCheck(prize, "collect_to_win");
        }
    }
    if (HasData() && Data().OnClosed) {
        Data().OnClosed();
    }
}

void CollectToWinScreenView::OnDispose() {
    ReleaseHandles();
    UIScreenView::OnDispose();
}

void CollectToWinScreenView::SetHeaderY(float y) const {
    Transforms::SetAnchoredY(*_header, y);
}

void CollectToWinScreenView::ReleaseHandles() {
    // Called before each play as well as on disposal, so a replay does not hold on to the
    // background of the play before.
    AssetLoadExtensions::SafeRelease(_backgroundHandle);
}

void CollectToWinScreenView::OnBackClicked() {
    if (const auto controller = ServiceController::TryGet<CollectToWinController>()) {
        controller->Hide();
        controller->OnMainMenuOpened();
    }
}

TimeSpan CollectToWinScreenView::GetTimeLeft() const {
    // Turns negative once the end date has passed.
    return Data().Model.endDate - ServiceController::Get<ITimeController>()->LocalNow();
}

Task<> CollectToWinScreenView::UpdateTimer(CancellationToken token) {
    co_await TimeUpdateHelper::UpdateTimer(_timerText, [this] { return GetTimeLeft(); }, token, 2, false, false);
    _timerText->SetText(Localization::Translate("Ended"));
}

Task<> CollectToWinScreenView::Play() {
    return PlayAsync(InitMainTokenSource(OpenToken()));
}

Handle<Node> CollectToWinScreenView::TransitionPanel() const {
    return _panelCanvasGroup ? Handle<Node>(&_panelCanvasGroup->Owner()) : Handle<Node>{};
}

Task<> CollectToWinScreenView::PlayAsync(CancellationToken token) {
    ReleaseHandles();
    // The copy lives as long as the coroutine, so its counts stay the same across the awaits even
    // if the screen's data is replaced. The milestones are reached through a pointer and remain
    // shared, which lets the bubbles keep addresses into that list.
    const CollectToWinStateModel model = Data().Model;
    const bool fromMainMenu = Data().IsFromMainMenu;
    auto& milestones = *model.milestones;

    // GetBubbles reads this count, so it has to be set first.
    _bubbleLayoutView->BubbleCount = static_cast<int>(milestones.size());
    auto bubbles = _bubbleLayoutView->GetBubbles();
    // The bubbles come top first; turned round, milestone 0 gets the lowest of them.
    std::ranges::reverse(bubbles);
    _bubbleViews = bubbles;

    _backButton->Owner().SetActive(false);
    _panelCanvasGroup->Owner().SetLocalScale(Vector3(1.f));
    // Not awaited, as the countdown lasts until the event ends and would hold up the entrance.
    UpdateTimer(token).Forget();

    const CollectToWinThemeModel& theme = *model.themeModel;
    for (const auto& image : _themePrimaryImages) {
        image->SetColor(theme.PrimaryColor);
    }
    for (const auto& image : _themeSecondaryImages) {
        image->SetColor(theme.SecondaryColor);
    }
    for (const auto& image : _themeShadowImages) {
        // A plate takes the primary and shadow colours as a pair, while a plain image has room for
        // the shadow colour only.
        if (const auto plate = image.As<Kit::Plate>()) {
            plate->SetTone({theme.PrimaryColor, theme.ShadowColor});
        } else {
            image->SetColor(theme.ShadowColor);
        }
    }

    // Opened from the menu, the bar stands at the current count at once. Otherwise it starts at
    // the count last seen and climbs at the end: with 12 seen and 20 collected, it shows 12 first.
    const int shownCount = fromMainMenu ? model.collectibleCount : model.lastSeenCollectibleCount;
    const float shownProgress = CollectToWinStateModel::ProgressOf(milestones, shownCount);
    _fillbarView->SetValue(shownProgress, shownCount, /*setIndicatorText=*/true);
    _fillbarView->UpdateShadow(shownProgress);

    // Everything that will animate in is hidden before the first await, so nothing shows while the
    // sprites are loading.
    _panelCanvasGroup->SetAlpha(0.f);
    _bubbleLayoutView->ResetToDefault();
    SetHeaderY(_headerYHidden);

    for (std::size_t index = 0; index < _bubbleViews.size(); ++index) {
        CollectToWinMilestoneModel& milestone = milestones[index];
        // The last index is the top bubble, which has no neighbour above to connect to.
        _bubbleViews[index]->SetContent(milestone, milestone.IsClaimed, index + 1 == _bubbleViews.size());
        _bubbleViews[index]->SetIsClaimed(milestone.IsClaimed, /*instantly=*/true);
    }

    const auto loader = ServiceController::Get<AsyncSpriteLoader>();
    for (const auto& image : _collectibleImages) {
        co_await loader->LoadSprite(model.collectibleModel->IconReference, image, token);
    }
    Transforms::DestroyChildren(_background->Owner());
    // The handle is kept in a member because the instance made from the asset stays on screen;
    // ReleaseHandles gives it up later.
    _backgroundHandle = co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(
        CollectToWinContent::BackgroundKey(theme.Id()), token);
    _backgroundHandle.Result()->Instantiate(_background->Owner());
    co_await loader->LoadSprite(AssetReference(theme.WinSpriteReference), _winTextImage, token);

    _background->SetAlpha(0.25f);
    Tween::Fade(*_background, 1.f, 0.1f).Link(Owner());
    co_await Delay(0.2f, token);

    Tween::Fade(*_panelCanvasGroup, 1.f, 0.2f).Link(Owner());
    _panelCanvasGroup->Owner().SetLocalScale(Vector3(0.5f));
    Tween::Scale(_panelCanvasGroup->Owner(), 1.f, 0.2f).Ease(Ease::OutBack).Link(Owner());
    Tween::AnchoredMoveY(*_header, _headerYVisible, 0.3f).Ease(Ease::OutBack).Link(Owner());
    // Half of the panel's 0.2 second pop, so the bubbles start while it is still growing.
    co_await Delay(0.1f, token);

    _bubbleLayoutView->PlayAppearAnimation();
    // Four bubbles need 0.12 + 0.15 = 0.27 seconds to appear and so finish within this wait.
    co_await Delay(0.3f, token);
    if (fromMainMenu) {
        co_return;
    }
    co_await Delay(0.9f, token);
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>(); haptics.As<NewHapticController>()) {
        haptics->PlayDuration(0.5f);
    }
    // The bar moves for 0.5 seconds but is not awaited; this task ends after 0.4, so the caller's
    // next step overlaps the bar's last tenth.
    _fillbarView->AnimateValue(model.TotalProgress(), model.collectibleCount, 0.5f).Forget();
    co_await Delay(0.4f, token);
}

// Grants the prizes before the long waits and shows them afterwards. The milestone is matched by
// address, so it must be an element of the list the bubbles were filled from; without a match
// nothing is granted or shown.
Task<> CollectToWinScreenView::PlayRewardMilestoneAnimation(CollectToWinMilestoneModel* milestone,
                                                            Placement prizePlacement) {
    const UILease block = AcquireInputBlock();
    const auto bubble =
        std::ranges::find_if(_bubbleViews, [&](const auto& view) { return view && view->MilestoneModel == milestone; });
    if (bubble == _bubbleViews.end()) {
        block.Dispose();
        co_return;
    }
    // A copy of the handles, because a new SetContent during one of the awaits would clear the
    // bubble's own list.
    const std::vector<Handle<CollectToWinPrizeView>> cells = (*bubble)->PrizeViews;
    // The empty token cannot be cancelled, so this wait before the grants is not cut short.
    co_await Delay(0.05f, {});

    // Adds up the time at which each cell's turn comes: for a chest, coins and gems, the coins
    // burst after 1.8 seconds and the gems after 2.4.
    float delay = FirstGrantDelay;
    const auto chestsController = ServiceController::Get<ChestsController>();
    for (const auto& cell : cells) {
        const CollectToWinPrizeModel& prize = cell->PrizeModel();
        if (prize.IsChest) {
            _chestsToShow.push_back(chestsController->PreSave(prize.ChestType));
            delay += ChestStep;
        } else if (prize.Currency) {
            CurrenciesController::AddCurrency(
                *prize.Currency, prizePlacement,
                {.HudOptions = CurrencyHudOptions::BurstParticles(cell->CoinGemPosition(), delay)});
            delay += CurrencyStep;
        }
    }

    (*bubble)->PlayReachedAnimation();
    PersistentConfettiView::TryPlay();
    const CancellationToken token = OpenToken();
    co_await Delay(1.3f, token);
    const auto header = ServiceController::TryGet<HeaderView>();
    if (header && !ChestsController::IsEnabled()) {
        header->Show(/*showPlus=*/false, false, false, HeaderSeconds, /*opaque=*/false);
    }
    const auto haptics = ServiceController::TryGet<AbstractHapticController>();
    for (const auto& cell : cells) {
        if (haptics) {
            haptics->Play(HapticGroups::Impact, LegacyHapticGroups::Medium);
        }
        // OnClosed may already have emptied the queue, and taking the front of an empty one is
        // undefined; such a chest cell just waits like a currency.
        if (cell->PrizeModel().IsChest && !_chestsToShow.empty()) {
            co_await Delay(0.5f, token);
            const Ref<ChestPrize> chestPrize = _chestsToShow.front();
            // Taken out before the popup is awaited, so that closing the screen meanwhile does not
            // hand over a chest that is already being opened.
            _chestsToShow.pop_front();
            co_await ShowAndWaitForChestPopup(cell->PrizeModel().ChestType, chestPrize, cell->ChestTransform());
        } else {
            co_await Delay(0.6f, token);
        }
    }
    co_await Delay(1.f, token);
    (*bubble)->SetIsClaimed(true, /*instantly=*/false);
    if (header) {
        header->Hide(false, false, HeaderSeconds);
    }
    block.Dispose();
}

Task<> CollectToWinScreenView::ShowAndWaitForChestPopup(ChestType chestType, Ref<ChestPrize> chestPrize,
                                                        Handle<RectTransform> origin) {
    // The flag is shared with the callback, which may run after this coroutine has ended; a
    // reference to a local would then dangle.
    const auto completed = std::make_shared<bool>(false);
    ServiceController::Get<ChestsController>()->Open(
        chestType, "collect_to_win", [completed] { *completed = true; }, chestPrize,
        origin ? Handle<Node>(&origin->Owner()) : nullptr, /*paidChest=*/false);
    co_await WaitUntil([completed] { return *completed; }, LifetimeToken());
}

// Called once the entrance and any rewards are over: PlayAsync hid the button, and it returns here
// as the input block is lifted.
void CollectToWinScreenView::ShowContinueButton() {
    _openSequenceBlock.Dispose();
    _backButton->Owner().SetActive(true);
    _backButton->Owner().SetLocalScale(Vector3(0.f));
    Tween::Scale(_backButton->Owner(), 1.f, 0.25f).Ease(Ease::OutBack).Link(Owner());
}

} // namespace Corvel
