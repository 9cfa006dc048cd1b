/*
 * Drives a chest popup from the first press to the completion callback. Initialize stores the data
 * and OnOpen starts the flow for its mode; from then on presses become taps, and each tap advances
 * _currentStep and uses up one upgrade of the model. The longer animations are tasks that run on
 * their own, and _canTap is the gate between them and the player: while it is closed, a fresh
 * press asks to skip instead of tapping. For a classic chest the popup hides its own content and
 * passes taps on to the classic discovery view.
 */
#include "chests/popup/PowersChestPopupView.h"

#include "appservices/audio/AudioManager.h"
#include "characters/CharactersUtils.h"
#include "characters/discovery/CharacterDiscoveryScreenView.h"
#include "chests/ChestsController.h"
#include "chests/popup/PowersChestCardView.h"
#include "chests/popup/PowersChestChipsView.h"
#include "chests/popup/PowersChestClassicDiscoveryView.h"
#include "chests/popup/PowersChestView.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/header/HeaderView.h"
#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Enum.h"
#include "engine/particles/ParticleImage.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/home/AppRateController.h"
#include "meta/levelend/LevelEndScreenView.h"
#include "ui/components/UIFeedback.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/KeyShortcut.h"
#include "ui/navbar/NavBarUnlocksController.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Corvel {

class XPRoadScreenView;

namespace {

// Used twice: as the time a press must last to count as a hold, and as the first gap between the
// taps of that hold.
constexpr float HoldStart = 0.3f;
constexpr float HoldFloor = 0.15f;
constexpr float HoldStep = 0.05f;
constexpr float HeaderSlide = 0.2f;
constexpr AnimatorId TapOne = "Tap1";
constexpr AnimatorId TapTwo = "Tap2";
constexpr AnimatorId UpgradeTrigger = "Upgrade";
constexpr AnimatorId ResetTrigger = "Reset";

// The delayed call is bound to the header and not to the popup, so it can still bring the header
// back after the popup is gone. A delay of zero or less acts at once.
void ShowHeader(bool showPlus, float delay = 0.f) {
    const auto header = ServiceController::TryGet<HeaderView>();
    if (!header) {
        return;
    }
    if (delay <= 0.f) {
        header->Show(showPlus, false, false, HeaderSlide);
        return;
    }
    Tween::DelayedCall(
        header.Get(), delay, [header, showPlus] { header->Show(showPlus, false, false, HeaderSlide); },
        /*ignoreTimeScale=*/false);
}

} // namespace

// Prepares the mode but plays no flow yet: that waits for OnOpen, which looks for the flag set at
// the end. An unknown mode throws before the flag is set.
void PowersChestPopupView::Initialize(const PowersChestPopupData& data) {
    // A missing model is replaced by an empty one, so the code below can use the pointer without
    // checking it.
    OpenModelData = data.OpenModel ? data.OpenModel : std::make_shared<PowersChestOpenModel>();
    _completedCallback = data.CompletedCallback;
    _mode = data.Mode;
    _uiOrigin = data.UiOrigin;
    switch (_mode) {
    case PowersChestPopupMode::SkinDiscovery:
        _isClassicChest = true;
        _classicSkinId = OpenModelData->ClassicSkinId;
        break;
    case PowersChestPopupMode::Discovered:
        HideHeader(0.4f);
        TakeNewCharacter();
        break;
    case PowersChestPopupMode::Normal:
        _currentStep = 0;
        _classicSkinId = OpenModelData->ClassicSkinId;
        _isClassicChest = OpenModelData->Rarity == CharacterRarityType::Classic;
        if (_uiOrigin) {
            const auto corners = RectTransform::Of(*_uiOrigin).WorldCorners();
            if (_isClassicChest) {
                // Leaves the switch, not just this branch, so the flag after it is still set. The
                // classic view does its own flight from the corners.
                _classicDiscoveryView->OffsetChestOrigin(corners);
                break;
            }
            // Averages the four corners into the centre of the origin: x values of 0, 0, 2 and 2
            // give 0.5 + 0.5 = 1.
            Vector3 mean{0.f};
            for (const Vector3& corner : corners) {
                mean += corner / 4.f;
            }
            // Read before the chest is moved, as this resting place is where the flight ends. Its
            // z is kept for the start too, so the chest does not change depth on the way.
            const Vector3 target = _chestRoot->Position();
            _chestRoot->SetPosition({mean.x, mean.y - ChestInitialVerticalOffset, target.z});
            Tween::Move(*_chestRoot, target, ChestAppearanceDuration).Ease(Ease::OutCubic);
        }
        break;
    default:
        throw std::out_of_range("PowersChestPopupView: unknown mode");
    }
    _hasPendingOpenFlow = true;
}

void PowersChestPopupView::OnOpen() {
    _inputBlocker->Owner().SetActive(true);
    // Reads and clears the flag in one step. A second OnOpen without a new Initialize just puts
    // the input blocker back and does not replay the flow.
    if (!std::exchange(_hasPendingOpenFlow, false)) {
        return;
    }
    switch (_mode) {
    case PowersChestPopupMode::Normal:
        StartShowFlow();
        break;
    case PowersChestPopupMode::Discovered:
        ShowCharacterDiscoveryScreen();
        break;
    case PowersChestPopupMode::SkinDiscovery:
        ShowSkinDiscoveryScreen();
        break;
    default:
        throw std::out_of_range("PowersChestPopupView: unknown mode");
    }
}

void PowersChestPopupView::OnClose() {
    if (const auto unlocks = ServiceController::TryGet<NavBarUnlocksController>()) {
        unlocks->UpdateNavBar(false);
    }
}

// Dropping the model here is why code that can run late, such as the discovery's answer and Hide,
// checks it before use.
void PowersChestPopupView::OnDispose() {
    UIPopupViewWith<PowersChestPopupData>::OnDispose();
    OpenModelData.reset();
    _completedCallback = {};
    _hasPendingOpenFlow = false;
    EndSkippableStep();
}

// Unlike ShowHeader, the delayed call is bound to the popup, so it does not hide the header on
// behalf of a popup that has gone.
void PowersChestPopupView::HideHeader(float delay) {
    const auto header = ServiceController::TryGet<HeaderView>();
    if (!header) {
        return;
    }
    if (delay <= 0.f) {
        header->Hide(false, false, HeaderSlide);
        return;
    }
    Tween::DelayedCall(this, delay, [header] { header->Hide(false, false, HeaderSlide); }, /*ignoreTimeScale=*/false);
}

// Keeps a copy of the first entry marked new, for the discovery screen. If the model claims a new
// character but no entry is marked, nothing is taken.
void PowersChestPopupView::TakeNewCharacter() {
    if (!OpenModelData->HasNewCharacter) {
        return;
    }
    const auto found = std::ranges::find_if(OpenModelData->Characters, &PowersChestCharacterModel::IsNew);
    if (found != OpenModelData->Characters.end()) {
        _newCharacter = *found;
    }
}

// Compares the cards that will be dealt with those the counter will reach. With 3 cards at the
// start and taps adding 2 and 1, the count ends at 6; if the characters hold 4 + 3 = 7 new cards,
// the result is 1. A deal smaller than the count gives 0 and not a negative number.
int PowersChestPopupView::CardsDealtBesideTheCount() const {
    // A new hero comes with a first card of its own, which the chest deals beside the cards that its taps count.
    int counted = OpenModelData->Cards;
    // Upgrades past the fifth are left out, as no tap would play them; a shorter list is read to
    // its end.
    const std::size_t taps = std::min<std::size_t>(OpenModelData->Upgrades.size(), TapsToOpen);
    for (std::size_t i = 0; i < taps; ++i) {
        const PowersChestTapModel& tap = OpenModelData->Upgrades[i];
        counted += tap.UpgradeType == ChestUpgradeType::AddCard ? tap.CardCount : 0;
    }
    int dealt = 0;
    for (const PowersChestCharacterModel& entry : OpenModelData->Characters) {
        dealt += entry.NewCards;
    }
    return std::max(0, dealt - counted);
}

// Starts either the classic chest, which needs nothing but its own view, or the card chest. A
// model marked as a card reveal skips the chest and goes straight to its cards.
void PowersChestPopupView::StartShowFlow() {
    if (_isClassicChest) {
        _classicDiscoveryView->Owner().SetActive(true);
        _classicDiscoveryView->ShowOriginOf(_classicSkinId);
        _popupContent->SetActive(false);
        if (const auto header = ServiceController::TryGet<HeaderView>()) {
            header->Hide(true);
        }
        return;
    }
    _classicDiscoveryView->Owner().SetActive(false);
    HideHeader(0.4f);
    // Must be worked out before the first tap, because AddCardSequence raises Cards and those
    // cards would then be counted twice.
    _uncountedCards = CardsDealtBesideTheCount();
    _counterView->SetCounter(OpenModelData->Cards + _uncountedCards);
    _chipsView->Reset();
    _chestView->SetStep(0);
    _chestUiElements->SetActive(true);
    TakeNewCharacter();
    _tapText->SetTerm("CharacterPowers/cp_tap_to_upgrade");
    const bool cardReveal = OpenModelData->IsCardReveal;
    if (cardReveal) {
        // With taps closed, a press during the reveal reaches TrySkip, which cancels the step
        // begun below.
        _canTap = false;
        for (Node* hidden : {&_chestView->Owner(), &_tapToContinue->Owner(), &_tapText->Owner(), &_counterView->Owner(),
                             &_chipsView->Owner(), &_titleText->Owner()}) {
            hidden->SetActive(false);
        }
        CharacterRevealSequence(false, BeginSkippableStep()).Forget();
    } else {
        AudioManager::TryPlay("CharChestAppear");
    }
    SetRarity(OpenModelData->Rarity, /*instant=*/true);
    // Taps are gated on the load only for a real chest. In a card reveal the gate must stay shut,
    // and gating here would open it once the visuals arrive.
    InitializeChestVisual(!cardReveal, OpenToken()).Forget();
}

Task<> PowersChestPopupView::InitializeChestVisual(bool gateTaps, CancellationToken token) {
    if (gateTaps) {
        _canTap = false;
    }
    // There are three outcomes: an empty result ends the method with taps still closed, false
    // means the load failed and was logged, and true means the visuals are in place.
    const std::optional<bool> loaded = co_await LoadChestVisualsAsync(OpenModelData->Rarity, token);
    if (!loaded || token.IsCancelled()) {
        co_return;
    }
    // Opened after a failed load as well, so that missing visuals do not keep the player from the
    // chest.
    if (gateTaps) {
        _canTap = true;
    }
    if (*loaded && CharactersUtils::GetFtueChestSequenceType() == FtueChestSequenceType::SkipToTapToOpen) {
        // The first chest skips straight to its last upgrade and the prompt to open it.
        _currentStep = TapsToOpen - 1;
        // The step is now 4, so this tap plays the fifth upgrade, makes the step 5 and shows the
        // prompt; the player's next tap opens the chest. It needs the gate opened just above.
        Tap();
    }
}

void PowersChestPopupView::ShowCharacterDiscoveryScreen() {
    _canTap = false;
    _popupContent->SetActive(false);
    AudioManager::TryPlay("CharChestAppear");
    OpenDiscovery(/*skipDelays=*/true);
}

// Does nothing without a new character, so TakeNewCharacter must have run first. The player's
// equip choice is written into the model before the callback, so that its owner can read it there.
void PowersChestPopupView::OpenDiscovery(bool skipDelays) {
    if (!_newCharacter) {
        return;
    }
    _characterDiscoveryView->Open(_newCharacter->Character,
                                  WhileAlive(this,
                                             [this](bool equip) {
                                                 if (OpenModelData) {
                                                     OpenModelData->AutoEquip = equip;
                                                 }
                                                 // Called through a local copy, because the callback
                                                 // may close the popup, and OnDispose clears the
                                                 // member.
                                                 if (const Action callback = _completedCallback) {
                                                     callback();
                                                 }
                                             }),
                                  skipDelays);
}

void PowersChestPopupView::ShowSkinDiscoveryScreen() {
    _classicDiscoveryView->Owner().SetActive(true);
    _classicDiscoveryView->SetData(_classicSkinId);
    _popupContent->SetActive(false);
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(true);
    }
    // OnOpen has just switched the blocker on; it must go again so that presses reach the skin's
    // buttons.
    HideInputBlocker();
    _classicDiscoveryView->Tap(true);
}

// Writes the rarity into the model as well as showing it. Legendary has a title label of its own,
// so the two labels are switched rather than restyled.
void PowersChestPopupView::SetRarity(CharacterRarityType rarityType, bool instant) {
    OpenModelData->Rarity = rarityType;
    const bool legendary = rarityType == CharacterRarityType::Legendary;
    _titleText->Owner().SetActive(!legendary);
    _legendaryTitleText->Owner().SetActive(legendary);
    // There are five background colours, so a rarity numbered above 4 takes the last one instead
    // of reading past the array.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(rarityType), _backgroundColors.size() - 1);
    const Color color = _backgroundColors[index];
    if (instant) {
        _backgroundImage->SetColor(color);
    } else {
        // The new colour grows from the middle, then takes the whole background.
        Node& reveal = _backgroundReveal->Owner();
        _backgroundReveal->SetColor(color);
        reveal.SetActive(true);
        reveal.SetLocalScale(Vector3(0.f));
        const Handle<Image> background = _backgroundImage;
        const Handle<Image> grown = _backgroundReveal;
        Tween::Scale(reveal, 1.f, 0.6f).OnComplete(this, [background, grown, color] {
            // The background takes the colour before the growing image is hidden; the other way
            // round, the old colour could show through.
            background->SetColor(color);
            grown->Owner().SetActive(false);
        });
    }
    switch (rarityType) {
    case CharacterRarityType::Common:
    case CharacterRarityType::Rare:
    case CharacterRarityType::Epic:
        // The enum's number picks both the text and the colour, so renumbering the rarities would
        // change what is shown.
        _titleText->SetTerm(fmt::format("CharacterPowers/cp_rarity_{}", static_cast<int>(rarityType)));
        _titleText->SetColor(_rarityColors[static_cast<std::size_t>(rarityType)]);
        break;
    case CharacterRarityType::Legendary:
        _legendaryTitleText->SetTerm("CharacterPowers/cp_rarity_3");
        break;
    case CharacterRarityType::Classic:
        _titleText->SetTerm("CharacterPowers/cp_ui_class_none");
        _titleText->SetColor(_rarityColors[0]);
        break;
    default:
        break;
    }
}

// Turns an exception from the load into a log entry and false, so that callers can carry on with
// the chest.
Task<std::optional<bool>> PowersChestPopupView::LoadChestVisualsAsync(CharacterRarityType rarity,
                                                                      CancellationToken token) {
    try {
        co_return co_await _chestView->SetRarityAsync(rarity, token);
    } catch (const std::exception& error) {
        const std::invalid_argument wrapped(
            fmt::format("Failed to load power chest visuals for rarity '{}'. {}", Enum::Name(rarity), error.what()));
        VandorLogger::LogException(wrapped, LogCategory::UI);
        co_return false;
    }
}

// A press made while taps are closed starts no hold, but its release still calls Tap, which then
// tries to skip.
void PowersChestPopupView::PointerDown() {
    if (!_canTap) {
        return;
    }
    _holdTime = 0.f;
    _holdTimerRunning = true;
}

// Escape is switched off in each frame in which a press would upgrade or open the chest. The hold
// timer is checked before time is added, so a hold starts on the frame after the threshold is
// reached.
void PowersChestPopupView::OnUpdate() {
    _escapeHurries->SetEnabled(!PressOpens());
    if (!_holdTimerRunning) {
        return;
    }
    if (_holdTime >= HoldStart) {
        _holdTimerRunning = false;
        HoldSession().Forget();
        return;
    }
    _holdTime += Time::Delta();
}

// Taps at once and then at shrinking gaps of 0.3, 0.25, 0.2 and 0.15 seconds, staying at the floor
// from there on. The loop ends when the cards are out, or when StopHold or the popup's closing
// cancels the wait.
Task<> PowersChestPopupView::HoldSession() {
    const CancellationToken token = _holdSource.Restart(OpenToken());
    _isHolding = true;
    while (!_cardsRevealed && !_isClassicChest) {
        Tap();
        co_await Wait::Seconds(std::max(_holdInterval, HoldFloor), token);
        _holdInterval -= HoldStep;
    }
}

// Ends a hold in either stage: the timer still counting towards it, or the session already
// tapping.
void PowersChestPopupView::StopHold() {
    _holdTimerRunning = false;
    _holdSource.Cancel();
}

// A short press taps on release. A hold has done its tapping already, so its release adds none and
// just resets the interval for the next one.
void PowersChestPopupView::PointerUp() {
    const bool wasHolding = _isHolding;
    StopHold();
    _holdTime = 0.f;
    if (!wasHolding) {
        Tap();
    }
    _isHolding = false;
    _holdInterval = HoldStart;
}

void PowersChestPopupView::TrySkip() {
    if (_skipSource) {
        _skipSource->Cancel();
    }
}

// Follows the conditions in Tap. Step 5 still counts, since the sixth tap is the one that opens
// the chest; at 6 it is already opening.
bool PowersChestPopupView::PressOpens() const {
    if (_isClassicChest) {
        return !_classicDiscoveryView->IsOpening() && !_classicDiscoveryView->IsOpened();
    }
    return _canTap && !_cardsRevealed && _currentStep <= TapsToOpen;
}

// The one entry for a press, a hold's beat and the first chest's shortcut. Taps 1 to 5 play
// upgrades and the sixth opens the chest; once the cards are out, a tap pays the currencies and
// then reveals the new character or ends the popup.
void PowersChestPopupView::Tap() {
    if (_canPlayHaptic) {
        UIFeedback::Play(HapticGroups::Impact);
    }
    if (_isClassicChest) {
        // The first tap opens the classic chest, one during the opening jumps ahead to the flash,
        // and later ones do nothing here.
        if (_classicDiscoveryView->IsOpening()) {
            _classicDiscoveryView->SkipToFullScreenFlash();
        } else if (!_classicDiscoveryView->IsOpened()) {
            _classicDiscoveryView->Tap(false);
            _classicDiscoveryView->SetData(_classicSkinId);
        }
        return;
    }
    if (!_canTap) {
        // A hold keeps beating while an animation has the gate closed; without this check it would
        // skip what the player is watching.
        if (!_isHolding) {
            TrySkip();
        }
        return;
    }
    // Clamped so that taps after the fifth still give a valid index, and checked again below
    // because the model may list fewer upgrades. A missing one becomes a default entry.
    const std::size_t index = static_cast<std::size_t>(std::min(_currentStep, TapsToOpen - 1));
    const PowersChestTapModel upgrade =
        index < OpenModelData->Upgrades.size() ? OpenModelData->Upgrades[index] : PowersChestTapModel{};
    const int step = ++_currentStep;
    if (step <= TapsToOpen) {
        if (upgrade.UpgradeType == ChestUpgradeType::AddCard) {
            // The sequence relies on _currentStep having been raised already.
            AddCardSequence(upgrade);
        } else if (OpenModelData->Rarity < CharacterRarityType::Legendary) {
            UpgradeSequence(OpenToken()).Forget();
        }
        if (step == TapsToOpen) {
            if (_isHolding) {
                _canPlayHaptic = false;
            }
            // A tween still running on the label could overwrite the alpha set on the next line.
            Tween::KillAll(*_tapText);
            _tapText->SetAlpha(1.f);
            _tapText->SetTerm("TapToOpen");
            _chipsView->Hide();
        }
    } else if (step == TapsToOpen + 1) {
        ChestOpenSequence().Forget();
    }
    if (_cardsRevealed) {
        UIFeedback::Play(HapticGroups::Impact);
        if (OpenModelData->HasNewCharacter) {
            GrantThenReveal(BeginSkippableStep()).Forget();
        } else {
            GrantThenHide().Forget();
        }
    }
    if (step <= TapsToOpen) {
        _effects[0]->Play();
        if (!_isHolding) {
            _chestView->Highlight();
        }
        _chipsView->SetStep(step);
        _chestView->SetStep(step);
    }
    AudioManager::TryPlay("Tap");
}

// Pays first and reveals afterwards, with one skip token for both steps.
Task<> PowersChestPopupView::GrantThenReveal(CancellationToken skipToken) {
    co_await AddCurrencies(skipToken);
    co_await CharacterRevealSequence(true, skipToken);
}

// Uses the popup's lifetime token, so TrySkip does not cut the payment short. Hide waits for it to
// finish.
Task<> PowersChestPopupView::GrantThenHide() {
    co_await AddCurrencies(LifetimeToken());
    Hide();
}

void PowersChestPopupView::AddCardSequence(const PowersChestTapModel& upgrade) {
    // Odd steps play one animation and even steps the other, so quick taps in a row do not ask for
    // the same one twice.
    _chestAnimator->SetTrigger(_currentStep % 2 == 1 ? TapOne : TapTwo);
    if (upgrade.CardCount <= 0) {
        return;
    }
    // The counter is set to the old total and then adds the new cards itself, so this must come
    // before Cards is raised. With 3 cards, 1 uncounted and a tap worth 2, it shows 4 and counts
    // up to 6.
    _counterView->SetCounter(OpenModelData->Cards + _uncountedCards);
    OpenModelData->Cards += upgrade.CardCount;
    const Ref<PowersChestAddCardView> flying = PowersChestAddCardView::Build(*_addCardParent);
    flying->SetData(upgrade.CardCount);
    _counterView->AddCounter(upgrade.CardCount);
}

// Keeps taps closed while the old chest fades and the next rarity's visuals load. The waits add up
// to 0.25 + 0.75 + 0.6 = 1.6 seconds, plus the load.
Task<> PowersChestPopupView::UpgradeSequence(CancellationToken token) {
    _canTap = false;
    const auto rarity = static_cast<CharacterRarityType>(static_cast<int>(OpenModelData->Rarity) + 1);
    // Raised before the first wait, so the model holds the new rarity even if the animation is cut
    // off. The title and background follow later, through SetRarity.
    OpenModelData->Rarity = rarity;
    _chestAnimator->SetTrigger(UpgradeTrigger);
    _effects[2]->Play();
    AudioManager::TryPlay("CharChestUpgrade");
    co_await Wait::UnscaledSeconds(0.25f, token);
    _chestView->FadeOut(0.8f);
    co_await Wait::UnscaledSeconds(0.75f, token);
    const std::optional<bool> loaded = co_await LoadChestVisualsAsync(rarity, token);
    if (!loaded || token.IsCancelled()) {
        co_return;
    }
    if (!*loaded) {
        _canTap = true;
        co_return;
    }
    _chestView->FadeIn(0.3f);
    co_await Wait::UnscaledSeconds(0.6f, token);
    SetRarity(rarity, /*instant=*/false);
    _effects[1]->Play();
    // Resets the scale so that a pulse interrupted by the next upgrade does not leave the title at
    // an odd size.
    _chestTitle->SetLocalScale(Vector3(1.f));
    Tween::Sequence()
        .Append(Tween::Scale(*_chestTitle, 1.4f, 0.2f).Ease(Ease::OutQuad))
        .Append(Tween::Scale(*_chestTitle, 1.f, 0.2f).Ease(Ease::InQuad))
        .Target(*_chestTitle);
    _canTap = true;
}

// Each step gets a new source, so an earlier skip does not carry over. Linking it to the popup's
// lifetime lets closing cancel the step too.
CancellationToken PowersChestPopupView::BeginSkippableStep() {
    EndSkippableStep();
    _skipSource = CancellationSource::Linked({LifetimeToken()});
    return _skipSource->Token();
}

void PowersChestPopupView::EndSkippableStep() {
    _skipSource.reset();
}

// The token may be cancelled by a skip or by the popup's end, and the wait alone cannot tell
// which. The lifetime token is checked afterwards: a skip returns normally, while the end throws
// again to stop the caller.
Task<> PowersChestPopupView::SkippableDelay(float seconds, CancellationToken skipToken) {
    try {
        co_await Wait::UnscaledSeconds(seconds, skipToken);
    } catch (const OperationCancelled&) {
        // A skip ends the wait early; the popup's end does not.
    }
    if (LifetimeToken().IsCancelled()) {
        throw OperationCancelled();
    }
}

void PowersChestPopupView::Hide() {
    if (OpenModelData && OpenModelData->Obtention == Obtention::Gained) {
        AppRateController::Prompt(AppRatePlacement::chest_opened);
    }
    const auto chests = ServiceController::TryGet<ChestsController>();
    // The header comes back after the last chest only, so that it does not flicker between chests
    // in a row. Without a chests service, none counts as waiting.
    if (!chests || chests->PendingChests.empty()) {
        const auto ui = ServiceController::TryGet<UIController>();
        const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : Handle<UIScreenView>();
        const bool keepsHeaderDown =
            screen && (screen->Type() == UIViewId::Of<XPRoadScreenView>() || screen.As<LevelEndScreenView>());
        if (keepsHeaderDown) {
            Tween::DelayedCall(this, 1.f, [] {
                if (const auto header = ServiceController::TryGet<HeaderView>()) {
                    header->Hide();
                }
            });
        } else {
            ShowHeader(/*showPlus=*/true);
        }
    }
    if (const Action callback = _completedCallback) {
        callback();
    }
}

void PowersChestPopupView::HideInputBlocker() {
    _inputBlocker->Owner().SetActive(false);
}

// Undoes what the last reveal left behind: the chest is reset and closed, the classic view shows
// the new skin's origin, and the blocker that the reveal had hidden is put back.
void PowersChestPopupView::Reshow(const std::string& skinId) {
    _classicSkinId = skinId;
    _chestAnimator->SetTrigger(ResetTrigger);
    _chestView->SetOpened(false);
    _classicDiscoveryView->Owner().SetActive(true);
    _classicDiscoveryView->ShowOriginOf(skinId);
    _popupContent->SetActive(false);
    _inputBlocker->Owner().SetActive(true);
    HideHeader(0.f);
}

} // namespace Corvel
