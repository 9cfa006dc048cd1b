/*
 * Runs the screen that shows one hero or classic skin at a time and lets the player browse, equip
 * the one shown, or leave. Initialize builds one cyclic list of entries and an index into it, and
 * opening, browsing and equipping all work from the entry at that index, so it has to run before
 * the screen opens. An equip press only asks the manager for the selection; the feedback and the
 * way out follow from the selection events. Leaving sets _lockedUi, which blocks browsing and
 * equipping until OnOpen clears it.
 */
#include "characters/screens/CharacterInfosScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/HapticGroups.h"
#include "characters/CharactersManager.h"
#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/CharacterPedestal.h"
#include "characters/carousel/CharacterRotator.h"
#include "characters/carousel/SwipeDetector.h"
#include "characters/screens/sorting/CharacterSelectionSorters.h"
#include "characters/selection/CharacterSelectionScreenView.h"
#include "characters/widgets/CharacterPowerGauge.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "economy/header/HeaderView.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/home/HomeController.h"
#include "skins/SkinController.h"
#include "skins/view/SkinView.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

namespace {

constexpr float HeaderSeconds = 0.2f;
constexpr float ShrinkSeconds = 0.15f;
constexpr int ToastOrder = 100;

} // namespace

// An index outside the list gives the empty entry, and so does index 0 of an empty list. Callers
// can therefore test IsValid() without looking at the list.
CharacterInfoCycleEntry CharacterInfosScreenView::FocusedEntry() const {
    if (_focusedCycleIndex < 0 || _focusedCycleIndex >= static_cast<int>(_cycleEntries.size())) {
        return {};
    }
    return _cycleEntries[_focusedCycleIndex];
}

void CharacterInfosScreenView::Initialize(const CharacterInfosScreenData& data) {
    CharacterInfoCycleEntry target;
    // The skin-only character is browsed as a skin, just like a bare skin with no character: the
    // target carries the skin and leaves Character empty. The evolution is turned off for both,
    // since it belongs to heroes.
    if (!data.Character || data.Character->IsLegacy()) {
        _openWithEvolution = false;
        InitializeCycleEntries(data.SortedCharacters);
        target.LegacySkin = data.Character ? data.Character->ViewConfig().Skin : data.LegacySkin;
    } else {
        _openWithEvolution = data.AutoPlayEvolution;
        InitializeCycleEntries(data.SortedCharacters);
        target.Character = data.Character;
    }
    FocusCycleEntry(target);
    FireFocussedCharacterChanged();
}

// Each step appends to the list, so the order of these calls is the browsing order: the chapters
// family, then the heroes, then the classic skins. Clearing first lets the screen be initialized
// again without keeping old entries.
void CharacterInfosScreenView::InitializeCycleEntries(const CharacterList& sortedCharacters) {
    _characters->EnsurePowersConfigurationLoaded();
    _cycleEntries.clear();
    AddSortedChaptersEntries();
    AddSortedHeroEntries(sortedCharacters);
    AddSortedLegacyEntries();
}

void CharacterInfosScreenView::AddSortedChaptersEntries() {
    if (!ChaptersController::Unlocked()) {
        return;
    }
    // In the family's own order, which the season's configuration gives.
    const auto skins = ServiceController::Get<SkinController>();
    for (const std::string& id : ChaptersController::Config().FamilySkinsOrder) {
        const Handle<SkinModel> skin = skins->TryGetSkinById(id);
        // An id without a skin, or with a locked one, gets no entry, so the cycle may be shorter
        // than the configured order.
        if (skin && !skin->IsLocked()) {
            _cycleEntries.push_back({.LegacySkin = skin});
        }
    }
}

void CharacterInfosScreenView::AddSortedHeroEntries(const CharacterList& sortedCharacters) {
    CharacterList heroes = sortedCharacters;
    // An order passed in by the caller is kept, so browsing follows the list it came from. Only
    // without one are all the characters sorted here, by the selection screen's current sorting.
    if (heroes.empty()) {
        const auto sorter =
            CharacterSelectionScreenView::SorterFromSortingAlg(CharacterSelectionScreenView::SortingType());
        sorter->SetCharacters(_characters->GetAllCharacters());
        sorter->Sort();
        heroes = sorter->OutputCharacters();
    }
    for (const Handle<CharacterModel>& hero : heroes) {
        // The list may contain locked heroes, whose level is 0; they cannot be browsed to.
        if (hero && hero->InternalLevel() > 0.f) {
            _cycleEntries.push_back({.Character = hero});
        }
    }
}

void CharacterInfosScreenView::AddSortedLegacyEntries() {
    CharacterSelectionLegacySorter sorter;
    sorter.Sort();
    for (const Handle<CharacterModel>& model : sorter.OutputCharacters()) {
        const Handle<SkinModel>& skin = model->ViewConfig().Skin;
        if (skin && !skin->IsLocked()) {
            _cycleEntries.push_back({.LegacySkin = skin});
        }
    }
}

void CharacterInfosScreenView::FocusCycleEntry(const CharacterInfoCycleEntry& target) {
    // The comparison is by id, so a different handle to the same hero or skin still matches. If a
    // skin stands in the list twice, the first place is focused.
    const auto found = std::ranges::find_if(
        _cycleEntries, [&target](const CharacterInfoCycleEntry& entry) { return entry.Matches(target); });
    if (found == _cycleEntries.end()) {
        // Index 0 is set even when the list is empty; FocusedEntry then answers with the empty
        // entry.
        _focusedCycleIndex = 0;
        // A worn skin that the browsing leaves out, as the cubes once heroes are shown, is no fault.
        if (target.IsLegacy() && !target.LegacySkin->IsLocked()) {
            VandorLogger::Log("Character Info cycle leaves the worn skin " + target.LegacySkin->Id() +
                              " out. Focusing the first entry.");
            return;
        }
        VandorLogger::LogError("Character Info cycle could not focus entry. Falling back to first entry.");
        return;
    }
    _focusedCycleIndex = static_cast<int>(found - _cycleEntries.begin());
}

void CharacterInfosScreenView::FireFocussedCharacterChanged() const {
    if (HasData() && Data().FocusedCharacterChanged) {
        // The callback gets both handles, and the one that is set tells a hero from a skin. Both
        // are empty when there is no valid entry.
        const CharacterInfoCycleEntry entry = FocusedEntry();
        Data().FocusedCharacterChanged(entry.Character, entry.LegacySkin);
    }
}

void CharacterInfosScreenView::OnOpen() {
    _openToken = InitMainTokenSource(OpenToken());
    _lockedUi = false;
    const CharacterInfoCycleEntry entry = FocusedEntry();
    if (!entry.IsValid()) {
        VandorLogger::LogError("Please Initialize the Character Infos Screen before opening");
        return;
    }
    RefreshOutfitsButton();
    _carousel->FocusedPedestal()->PlayIntro();
    // A skin takes its own path: the header stays hidden, its panel is loaded in place of the
    // hero's, and the evolution is not considered.
    if (entry.IsLegacy()) {
        _header->Hide(false, false, HeaderSeconds);
        _carousel->LoadSkin(entry.LegacySkin, _openToken);
        LoadLegacyCharacter(entry.LegacySkin->IsChapter1Skin(), true);
        return;
    }
    _carousel->LoadSkin(entry.Skin(), _openToken);
    LoadCharacter(true);
    // Everything around the model starts out hidden, so that the panels do not show before the
    // evolution. OnOpened then starts it through OnCharacterUpgraded.
    if (_openWithEvolution) {
        _header->Hide(false, false, HeaderSeconds);
        for (const Handle<CanvasGroup>& group :
             {_topAreaGroup, _cardsGaugeCanvas, _powersGroupCanvas, _bottomButtonsGroup}) {
            group->SetAlpha(0.f);
        }
    } else {
        _header->Show(false, false, false, HeaderSeconds, false);
    }
}

void CharacterInfosScreenView::OnOpened() {
    if (_openWithEvolution) {
        OnCharacterUpgraded(FocusedCharacter(), true);
    }
}

void CharacterInfosScreenView::GainFocus() {
    // The header returns for heroes only, as OnOpen hides it for skins. While the screen is not
    // open yet, OnOpen still decides about the header.
    if (!FocusedEntry().IsLegacy() && IsOpen()) {
        _header->Show(false, false, false, HeaderSeconds, false);
    }
}

// Arrows and swipes both pass through this check. An arrow that is inactive in the hierarchy
// therefore blocks swiping in its direction as well, and neither input can start a step while the
// carousel is still moving or the screen is on its way out.
bool CharacterInfosScreenView::CanBrowse(const Handle<UIButtonView>& button) const {
    return !_carousel->Animating() && !_lockedUi && button && button->Owner().ActiveInHierarchy();
}

void CharacterInfosScreenView::OnFocusPreviousCharacterPressed(bool fromSwipe) {
    if (CanBrowse(_previousCharacterButton)) {
        MoveCycleFocus(CycleDirection::Previous, fromSwipe);
    }
}

void CharacterInfosScreenView::OnFocusNextCharacterPressed(bool fromSwipe) {
    if (CanBrowse(_nextCharacterButton)) {
        MoveCycleFocus(CycleDirection::Next, fromSwipe);
    }
}

// Vertical swipes are ignored, and so are swipes made while a popup is open, which would otherwise
// browse the screen underneath. A true direction means the next entry.
void CharacterInfosScreenView::OnScreenSwiped(LayoutAxis axis, bool direction) {
    if (axis == VerticalAxis || UiController->CurrentPopup()) {
        return;
    }
    if (direction) {
        OnFocusNextCharacterPressed(true);
    } else {
        OnFocusPreviousCharacterPressed(true);
    }
}

void CharacterInfosScreenView::MoveCycleFocus(CycleDirection direction, bool fromSwipe) {
    const int count = static_cast<int>(_cycleEntries.size());
    // With a single entry there is nowhere to go; with none, the remainder below would divide by
    // zero.
    if (count < 2) {
        return;
    }
    // Adding the count keeps the sum from going negative. With 5 entries, a step of -1 from index
    // 0 gives (0 - 1 + 5) % 5 = 4, the last entry, and a step of 1 from index 4 gives (4 + 1 + 5)
    // % 5 = 0. The index has to move first, because the skin and the callback below are both read
    // through FocusedEntry().
    _focusedCycleIndex = (_focusedCycleIndex + static_cast<int>(direction) + count) % count;
    LoadFocusedEntry(false);
    // The token is taken anew for each step, as it is in OnOpen, and goes with the skin that the
    // carousel is told to load.
    _openToken = InitMainTokenSource(OpenToken());
    const Handle<SkinModel> skin = FocusedEntry().Skin();
    if (direction == CycleDirection::Next) {
        _carousel->FocusNextSkin(skin, _openToken);
    } else {
        _carousel->FocusPreviousSkin(skin, _openToken);
    }
    ServiceController::Get<AudioManager>()->Play("CharInfoScroll");
    if (fromSwipe) {
        UIFeedback::Play(HapticGroups::UiSmallImpact);
    }
    FireFocussedCharacterChanged();
}

void CharacterInfosScreenView::CancelSwipe() {
    if (_swipeDetector) {
        _swipeDetector->CancelOngoingSwipe();
    }
}

void CharacterInfosScreenView::OnStartRotating() {
    // The detector may see the same press after the rotator, in this frame: it is dropped again in the next.
    CancelSwipe();
    DelayedSwipeCancel().Forget();
}

// Pressing the upgrade button must not turn into a swipe. The detector may see the press later
// than the button does, so the swipe is dropped in the next frame.
void CharacterInfosScreenView::OnUpgradeButtonInteraction() {
    DelayedSwipeCancel().Forget();
}

Task<> CharacterInfosScreenView::DelayedSwipeCancel() {
    // A frame later, so that the press that began the swipe has been seen by the detector.
    co_await Wait::NextFrame(LifetimeToken());
    CancelSwipe();
}

void CharacterInfosScreenView::OnTouchDown() {
    // A touch is passed on to the row of gauges and to the solo one alike; slots without a gauge
    // are skipped.
    for (const Handle<CharacterPowerGauge>& gauge : _powerGauges) {
        if (gauge) {
            gauge->OnScreenTouched();
        }
    }
    if (_soloGauge) {
        _soloGauge->OnScreenTouched();
    }
}

// This shows on the arrows what CanBrowse enforces. Swipes do not go through the buttons, so that
// check is still needed for them.
void CharacterInfosScreenView::OnCarouselAnimatingChanged(bool animating) {
    for (const Handle<UIButtonView>& button : {_previousCharacterButton, _nextCharacterButton}) {
        if (animating) {
            button->DisableIsInteractive(true);
        } else {
            button->EnableIsInteractive();
        }
    }
}

// The rotator is off from here until OnTransitionCompleted, so the player cannot turn a model
// while the carousel moves it. The two events have to come in pairs, or rotating stays off.
void CharacterInfosScreenView::OnTransitionStarted() {
    _rotator->Deactivate();
}

void CharacterInfosScreenView::OnTransitionCompleted() {
    _rotator->Activate();
}

bool CharacterInfosScreenView::IsEquipped(const CharacterInfoCycleEntry& entry) const {
    const Handle<CharacterModel> selected = _characters->TryGetSelectedCharacter();
    if (!selected) {
        return false;
    }
    // Every skin-only character has the same id, LegacyId, so comparing characters could not tell
    // two classic skins apart. Skins are compared by the skin's id, heroes by the character's.
    if (entry.IsLegacy()) {
        const Handle<SkinModel>& skin = selected->ViewConfig().Skin;
        return skin && skin->Id() == entry.LegacySkin->Id();
    }
    return entry.IsHero() && selected->Id() == entry.Character->Id();
}

void CharacterInfosScreenView::OnEquipPressed() {
    if (_carousel->Animating() || _lockedUi) {
        return;
    }
    const CharacterInfoCycleEntry entry = FocusedEntry();
    if (!entry.IsValid()) {
        return;
    }
    // Only the selection is requested here. The button's new state, the badge and the way back
    // come from OnEquippedCharacterChanged or OnSkinSelected once the change is announced.
    if (!IsEquipped(entry)) {
        if (entry.IsLegacy()) {
            _characters->SelectLegacyCharacter(entry.LegacySkin);
        } else {
            _characters->SelectCharacter(entry.Character->Id());
        }
        return;
    }
    // Pressing again on what is already equipped changes nothing: the player gets a toast, and the
    // badge shakes.
    ServiceController::Get<ToastController>()->ShowLocalizedToast("CharacterPowers/cp_ui_toast_equipped",
                                                                  "Already equipped", 0.f, ToastOrder);
    Node& badge = _equippedBadge->Owner();
    Tween::KillAll(badge);
    // The rotation is set back whenever the shake ends, so one that is cut short by another press
    // does not leave the badge tilted.
    Tween::ShakeRotation(badge, {0.f, 0.f, 60.f}, 0.3f, {.vibrato = 20, .randomness = 60.f, .fadeOut = true})
        .OnKill(this, [this] { _equippedBadge->Owner().SetLocalRotation({}); });
}

void CharacterInfosScreenView::OnEquippedCharacterChanged(Handle<CharacterModel> equippedCharacter) {
    // While a skin is shown, OnSkinSelected gives the feedback instead.
    if (FocusedEntry().IsLegacy()) {
        return;
    }
    // Buying an outfit selects its hero from the purchase popup, which still has its celebration to play: the
    // screen shows the hero as equipped and stays, so the player comes back to the panel with the new outfit.
    if (IsOutfitPurchaseOpen()) {
        const Handle<CharacterModel> focused = FocusedCharacter();
        const bool equipped = equippedCharacter && focused && equippedCharacter->Id() == focused->Id();
        // Passing false for the animation is what keeps the screen open, since the animated
        // feedback ends by navigating back.
        ShowEquippedFeedback(equipped, false);
        SetEquippedBadgeState(equipped, false);
        return;
    }
    OnEquippedCharacterChanged(equippedCharacter, true);
}

// If either character is missing, the focused one counts as not equipped, and the buttons offer to
// equip it.
void CharacterInfosScreenView::OnEquippedCharacterChanged(const Handle<CharacterModel>& equippedCharacter,
                                                          bool animated) {
    const Handle<CharacterModel> focused = FocusedCharacter();
    ShowEquippedFeedback(equippedCharacter && focused && equippedCharacter->Id() == focused->Id(), animated);
}

void CharacterInfosScreenView::OnSkinSelected(Handle<SkinModel> skin) {
    // Empty while a hero is shown, so the method then does nothing and leaves the feedback to
    // OnEquippedCharacterChanged.
    const Handle<SkinModel> focused = FocusedLegacySkin();
    if (focused) {
        ShowEquippedFeedback(skin && skin->Id() == focused->Id(), true);
    }
}

// Updates both equip buttons, the hero's and the skin's, whatever the arguments. When the change
// is animated and the entry is now equipped, it also plays the badge and leaves the screen, so
// callers that must stay pass false for the animation.
void CharacterInfosScreenView::ShowEquippedFeedback(bool equipped, bool animated) {
    const std::string_view term =
        equipped ? "CharacterPowers/cp_ui_button_equipped" : "CharacterPowers/cp_ui_button_equip";
    for (const Handle<CanvasGroup>& group : {_equipButtonCanvas, _equipSkinButtonCanvas}) {
        group->SetAlpha(equipped ? 0.5f : 1.f);
    }
    for (const Handle<Label>& label : {_equipButtonLabel, _equipSkinButtonLabel}) {
        label->SetTerm(term);
    }
    // _lockedUi matters here because NavigateBack sets it: if a second selection event follows the
    // first, it updates the buttons but does not navigate again.
    if (!equipped || !animated || !IsOpen() || _lockedUi) {
        return;
    }
    Node& badge = _equippedBadge->Owner();
    // Tweens may be running on the badge's node and on its image. Both are stopped, or they would
    // go on changing the scale, rotation and colour that are set below.
    Tween::KillAll(badge);
    Tween::KillAll(*_equippedBadge);
    _equippedBadge->SetColor(Colors::White);
    badge.SetLocalScale(Vector3(0.f));
    badge.SetActive(true);
    Tween::Scale(badge, 1.f, 0.3f).Ease(Ease::OutBack).Link(Owner());
    Tween::LocalRotate(badge, Vector3{0.f, 0.f, 360.f}, 0.225f, RotateMode::Exact).Ease(Ease::OutSine).Link(Owner());
    // The badge tweens have only been started at this point; leaving does not wait for them to
    // finish.
    NavigateBack();
}

void CharacterInfosScreenView::ShrinkModel() {
    // No view may be there yet, for example while the skin is still loading. Leaving then goes on
    // without the shrinking.
    const Handle<SkinView>& view = _carousel->FocusedSkinView();
    if (!view) {
        return;
    }
    view->SetCharacterCosmeticVFXEnabled(false);
    Tween::Scale(view->Owner(), 0.f, ShrinkSeconds).Ease(Ease::OutCubic).Link(Owner());
}

// The way out after equipping. The lock is set before the callback, so selection events raised
// while leaving do not lead here a second time. A caller that gave OnSkinSelected decides where to
// go; otherwise it is home.
void CharacterInfosScreenView::NavigateBack() {
    ShrinkModel();
    _lockedUi = true;
    if (HasData() && Data().OnSkinSelected) {
        Data().OnSkinSelected();
        return;
    }
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::CharacterInfos);
}

// The way out without equipping. It uses the caller's OnClose, not OnSkinSelected, so a caller can
// tell the two exits apart.
void CharacterInfosScreenView::OnClosePressed() {
    ShrinkModel();
    _lockedUi = true;
    if (HasData() && Data().OnClose) {
        Data().OnClose();
        return;
    }
    // The grid is the way back when it is there; without it, home is.
    if (!UiController->HasView(UIViewId::Of<CharacterSelectionScreenView>())) {
        ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::CharacterInfos);
        return;
    }
    UiController->OpenScreen<CharacterSelectionScreenView>(OpenToken()).Forget();
}

// These subscriptions are made on waking, and OnDisable leaves them in place, unlike those made in
// OnEnable. The arrows react as soon as the pointer goes down, the other buttons to a full click.
void CharacterInfosScreenView::OnWake() {
    _previousCharacterButton->PointerDown.Subscribe(this, &CharacterInfosScreenView::OnPreviousPointerDown);
    _nextCharacterButton->PointerDown.Subscribe(this, &CharacterInfosScreenView::OnNextPointerDown);
    _upgradeButtonView->Click.Subscribe(this, &CharacterInfosScreenView::OnUpgradePressed);
    // The upgrade button is listened to twice: the press drops the swipe it may have begun, and
    // the click goes to OnUpgradePressed.
    _upgradeButtonView->PointerDown.Subscribe(this, &CharacterInfosScreenView::OnUpgradeButtonInteraction);
    _equipButton->Click.Subscribe(this, &CharacterInfosScreenView::OnEquipPressed);
    _equipSkinButton->Click.Subscribe(this, &CharacterInfosScreenView::OnEquipPressed);
    _closeButton->Click.Subscribe(this, &CharacterInfosScreenView::OnClosePressed);
}

// Each subscription here has its counterpart in OnDisable. A new one needs both, or enabling the
// screen again would subscribe it twice and events would still reach it while it is disabled.
void CharacterInfosScreenView::OnEnable() {
    CurrenciesController::OnCurrencyChanged.Subscribe(this, &CharacterInfosScreenView::OnCurrencyAmountChanged);
    if (const auto characters = _characters.TryGet()) {
        characters->OnCardsGained.Subscribe(this, &CharacterInfosScreenView::OnCardsAmountChanged);
    }
    _swipeDetector->OnSwipe.Subscribe(this, &CharacterInfosScreenView::OnScreenSwiped);
    _swipeDetector->OnTouchDown.Subscribe(this, &CharacterInfosScreenView::OnTouchDown);
    _rotator->StartRotating.Subscribe(this, &CharacterInfosScreenView::OnStartRotating);
    _carousel->OnTransitionStarted.Subscribe(this, &CharacterInfosScreenView::OnTransitionStarted);
    _carousel->OnTransitionCompleted.Subscribe(this, &CharacterInfosScreenView::OnTransitionCompleted);
    _carousel->OnAnimatingChanged.Subscribe(this, &CharacterInfosScreenView::OnCarouselAnimatingChanged);
    if (const auto skins = _skins.TryGet()) {
        skins->OnSkinSelected.Subscribe(this, &CharacterInfosScreenView::OnSkinSelected);
    }
    // The handler's name is overloaded, and the cast picks the version that takes only the
    // character. OnDisable has to use the same cast to name the same method.
    EventBus::CharacterSelected.Subscribe(this, static_cast<void (CharacterInfosScreenView::*)(Handle<CharacterModel>)>(
                                                    &CharacterInfosScreenView::OnEquippedCharacterChanged));
    EventBus::CharacterLevelChanged.Subscribe(this,
                                              static_cast<void (CharacterInfosScreenView::*)(Handle<CharacterModel>)>(
                                                  &CharacterInfosScreenView::OnCharacterUpgraded));
    if (const auto ui = UiController.TryGet()) {
        ui->PopupOpened.Subscribe(this, &CharacterInfosScreenView::OnPopupOpened);
        ui->PopupClosed.Subscribe(this, &CharacterInfosScreenView::OnPopupClosed);
        // A forced close is announced by its own event; it shares the handler, so the screen
        // reacts to either kind of closing.
        ui->PopupForciblyClosed.Subscribe(this, &CharacterInfosScreenView::OnPopupClosed);
    }
    // Disabling the screen does not release the outfits view; OnDispose does, so it can stay
    // loaded while the screen is switched off and on.
    EnsureOutfitsViewLoaded();
}

void CharacterInfosScreenView::OnDisable() {
    CurrenciesController::OnCurrencyChanged.Unsubscribe(this, &CharacterInfosScreenView::OnCurrencyAmountChanged);
    if (const auto characters = _characters.TryGet()) {
        characters->OnCardsGained.Unsubscribe(this, &CharacterInfosScreenView::OnCardsAmountChanged);
    }
    // The detector, rotator and carousel are tested here, though OnEnable uses them directly: when
    // the screen is being torn down, they may already be gone.
    if (_swipeDetector) {
        _swipeDetector->OnSwipe.Unsubscribe(this, &CharacterInfosScreenView::OnScreenSwiped);
        _swipeDetector->OnTouchDown.Unsubscribe(this, &CharacterInfosScreenView::OnTouchDown);
    }
    if (_rotator) {
        _rotator->StartRotating.Unsubscribe(this, &CharacterInfosScreenView::OnStartRotating);
    }
    if (_carousel) {
        _carousel->OnTransitionStarted.Unsubscribe(this, &CharacterInfosScreenView::OnTransitionStarted);
        _carousel->OnTransitionCompleted.Unsubscribe(this, &CharacterInfosScreenView::OnTransitionCompleted);
        _carousel->OnAnimatingChanged.Unsubscribe(this, &CharacterInfosScreenView::OnCarouselAnimatingChanged);
    }
    if (const auto skins = _skins.TryGet()) {
        skins->OnSkinSelected.Unsubscribe(this, &CharacterInfosScreenView::OnSkinSelected);
    }
    EventBus::CharacterSelected.Unsubscribe(this,
                                            static_cast<void (CharacterInfosScreenView::*)(Handle<CharacterModel>)>(
                                                &CharacterInfosScreenView::OnEquippedCharacterChanged));
    EventBus::CharacterLevelChanged.Unsubscribe(this,
                                                static_cast<void (CharacterInfosScreenView::*)(Handle<CharacterModel>)>(
                                                    &CharacterInfosScreenView::OnCharacterUpgraded));
    if (const auto ui = UiController.TryGet()) {
        ui->PopupOpened.Unsubscribe(this, &CharacterInfosScreenView::OnPopupOpened);
        ui->PopupClosed.Unsubscribe(this, &CharacterInfosScreenView::OnPopupClosed);
        ui->PopupForciblyClosed.Unsubscribe(this, &CharacterInfosScreenView::OnPopupClosed);
    }
}

void CharacterInfosScreenView::OnDispose() {
    ReleaseOutfitsView();
    UIScreenView::OnDispose();
    ReleaseHaloTween();
}

} // namespace Corvel
