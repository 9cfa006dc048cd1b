/*
 * Draws one card of the character selection grid and answers its taps. SetupView ties the card to
 * a scroll view and to the events of StateModel, then calls RefreshCard, which settles the lock
 * mode first because the locked face, the portrait tint and the tap handling depend on it. Upgrade
 * price, card count and badge come from UpdateUpgradeState, which also runs by itself when
 * currencies change. The portrait is loaded last, in a task that outlives the call and checks that
 * the card still wants that skin. Taps go out through StateModel, whose events close open info
 * bubbles.
 */
#include "characters/selection/CharacterSelectionCardView.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/selection/CharacterSelectionCardAnimationView.h"
#include "characters/selection/CharacterSelectionCardBackgroundView.h"
#include "characters/selection/CharacterSelectionStateModel.h"
#include "characters/shop/CharacterPowersRVConfig.h"
#include "characters/shop/CharacterPowersRVManager.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/display/CurrencyFormatHelperExtensions.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/CharacterOutfitsConfig.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/sprites/AsyncSpriteLoader.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float PortraitFadeSeconds = 0.2f;
// A mission that has barely begun still shows a sliver of bar: progress 0.01 is drawn as 0.05,
// while exactly 0 stays empty.
constexpr float MinimalMissionFill = 0.05f;

// Both counters are shared by all cards, because the waiting turns are handed out across every
// card that asks in the same frame. They are plain integers without a lock, so the calls have to
// stay on one thread.
int lastPreviewSpriteLoadFrame = -1;
int previewSpriteLoadRequestCount = 0;

/// Caches a translation once it is not empty, so that a missing one is asked for again next time.
const std::string& Cached(std::string& cache, std::string_view term) {
    if (cache.empty()) {
        cache = Localization::Translate(term);
    }
    return cache;
}

void SetShown(const Handle<Node>& node, bool shown) {
    if (node) {
        node->SetActive(shown);
    }
}

// Switches the whole node that owns the component, so anything else on that node appears and
// disappears with it. A Handle<Node> still picks the overload above, as a plain function wins over
// an equally good template.
template <class T>
void SetShown(const Handle<T>& component, bool shown) {
    if (component) {
        component->Owner().SetActive(shown);
    }
}

} // namespace

std::string CharacterSelectionCardView::Colorize(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // Whole code points, so that a letter outside ASCII keeps its bytes together.
    std::vector<std::string_view> letters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 letter, so they are added to the one before.
        // The two bytes C3 A9 thus come out as one letter of length 2.
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
            ++length;
        }
        letters.push_back(text.substr(at, length));
        at += length;
    }
    std::string colored;
    const std::size_t count = letters.size();
    for (std::size_t index = 0; index < count; ++index) {
        // Integer division spreads the letters evenly over the colours, and as index stays below
        // count the result stays inside the array. With five colours, ten letters give two of each
        // colour, and three letters take colours 0, 1 and 3.
        const std::size_t colour = index * LegendaryLetterColors.size() / count;
        colored += FormatText("<color={0}>{1}</color>", LegendaryLetterColors[colour], letters[index]);
    }
    return colored;
}

// Tests the chapter first, so a locked chapter skin reports Chapter even when a mission exists for
// it. A hero skin gets None here whatever its state, because its ownership hangs on the
// character's level, which is not passed in; RefreshCard decides that case itself.
CharacterSelectionCardView::LockedCardMode CharacterSelectionCardView::GetLockedCardMode(const SkinModel& skin,
                                                                                         bool hasMission) {
    if (skin.IsChapter1Skin()) {
        return skin.IsLocked() ? LockedCardMode::Chapter : LockedCardMode::None;
    }
    if (!skin.IsCharacterPowerSkin()) {
        if (!skin.IsLocked()) {
            return LockedCardMode::None;
        }
        return hasMission ? LockedCardMode::Mission : LockedCardMode::Legacy;
    }
    return LockedCardMode::None;
}

void CharacterSelectionCardView::OnStart() {
    _selectButton->Click.Subscribe(this, &CharacterSelectionCardView::OnSelectClicked);
    _lockedButton->Click.Subscribe(this, &CharacterSelectionCardView::OnLockClicked);
    _upgradeButtonView->Click.Subscribe(this, &CharacterSelectionCardView::OnUpgradeClicked);
}

// Stops the tasks of the three watchers and resets the upgrade flags with them, so that a card
// shown again does not still count as being in the middle of an upgrade.
void CharacterSelectionCardView::OnDisable() {
    _previewWatcher.ClearTokenSource();
    _shineWatcher.ClearTokenSource();
    _upgradeWatcher.ClearTokenSource();
    _isPlayingUpgrade = false;
    _consecutiveUpgradeCount = 0;
}

void CharacterSelectionCardView::OnDispose() {
    if (const auto loader = ServiceController::TryGet<AsyncSpriteLoader>(); loader && _characterPortrait) {
        loader->Release(_characterPortrait);
    }
    // These mirror the subscriptions made in OnStart; a handler added there needs its counterpart
    // here, or the button would keep a callback into a disposed card.
    _selectButton->Click.Unsubscribe(this, &CharacterSelectionCardView::OnSelectClicked);
    _lockedButton->Click.Unsubscribe(this, &CharacterSelectionCardView::OnLockClicked);
    _upgradeButtonView->Click.Unsubscribe(this, &CharacterSelectionCardView::OnUpgradeClicked);
    UnsubscribeStateModel();
    _previewWatcher.Dispose();
    _shineWatcher.Dispose();
    _upgradeWatcher.Dispose();
    if (_upgradeAnimator) {
        Tween::KillAll(*_upgradeAnimator);
    }
}

void CharacterSelectionCardView::SubscribeStateModel() {
    if (!StateModel) {
        return;
    }
    StateModel->Dragged.Subscribe(this, &CharacterSelectionCardView::OnScrollViewDragged);
    StateModel->PlayShine.Subscribe(this, &CharacterSelectionCardView::OnPlayShine);
    // UpdateUpgradeState has three overloads, and the cast names the one without arguments. That
    // one skips the fill bar layout, so a change of currency renews prices and colours without
    // asking for a new layout.
    StateModel->CurrenciesChanged.Subscribe(
        this, static_cast<void (CharacterSelectionCardView::*)()>(&CharacterSelectionCardView::UpdateUpgradeState));
    StateModel->LockInfoShown.Subscribe(this, &CharacterSelectionCardView::OnAnyLockBubbleShown);
    StateModel->UpgradeClicked.Subscribe(this, &CharacterSelectionCardView::OnAnyUpgradeClicked);
}

// Removes the handlers from the model that the field holds at this moment, so it has to run before
// StateModel is pointed at another one. Without a model there is nothing to undo.
void CharacterSelectionCardView::UnsubscribeStateModel() {
    if (!StateModel) {
        return;
    }
    StateModel->Dragged.Unsubscribe(this, &CharacterSelectionCardView::OnScrollViewDragged);
    StateModel->PlayShine.Unsubscribe(this, &CharacterSelectionCardView::OnPlayShine);
    StateModel->CurrenciesChanged.Unsubscribe(
        this, static_cast<void (CharacterSelectionCardView::*)()>(&CharacterSelectionCardView::UpdateUpgradeState));
    StateModel->LockInfoShown.Unsubscribe(this, &CharacterSelectionCardView::OnAnyLockBubbleShown);
    StateModel->UpgradeClicked.Unsubscribe(this, &CharacterSelectionCardView::OnAnyUpgradeClicked);
}

// Expects Character and StateModel to be set beforehand. A card without a Character gets no
// subscriptions and no entrance animation, but RefreshCard still runs so that what it showed
// before is hidden.
void CharacterSelectionCardView::SetupView(const Handle<ScrollView>& scrollRectRef, bool instantly,
                                           bool /*deferPortraitLayout*/, bool deferPreviewSpriteLoad, int index) {
    // The row may hand over another state model after this, so the old one is let go of first.
    UnsubscribeStateModel();
    _scrollRect = scrollRectRef;
    // Kept in a field rather than passed on, since the refresh below is called with false;
    // RefreshCard picks the flag up when it comes to load the portrait.
    _deferPreviewSpriteLoad = deferPreviewSpriteLoad;
    if (Character) {
        _animationView->Show(instantly, index);
        for (const Handle<UIButtonView>& button : _buttonViews) {
            button->SetScrollRectParent(scrollRectRef);
        }
        SubscribeStateModel();
    }
    RefreshCard(false);
}

void CharacterSelectionCardView::ClearFaces() {
    SetShown(_lockedObject, false);
    SetShown(_unlockedObject, false);
    SetShown(_characterPortraitContainer, false);
    SetShown(_cardBackground, false);
    SetShown(_cardLegacyBackground, false);
    SetShown(_glowContainer, false);
    SetShown(_checkmark, false);
    // An empty id makes a portrait load that is still under way fail its final check. With the
    // applied flag down as well, the next refresh redraws all graphics even if the same skin
    // returns.
    _lastPreviewSkinId.clear();
    _previewSpriteApplied = false;
}

// Brings the card in line with its Character. Lock state, selection, level and upgrade state are
// renewed on each call, while backgrounds, class and portrait are redone just when the skin or the
// previewed outfit differs from last time.
void CharacterSelectionCardView::RefreshCard(bool deferPreviewSpriteLoad) {
    if (!Character || !Character->ViewConfig().Skin) {
        ClearFaces();
        return;
    }
    const SkinModel& skin = *Character->ViewConfig().Skin;
    const bool hero = skin.IsCharacterPowerSkin();
    const std::string& skinId = skin.Id();

    std::string currentOutfit;
    // Stays true while outfits are off or not used as the preview, so that an outfit cannot force
    // a reload then. When they are in use, an empty remembered outfit counts as a change.
    bool outfitUnchanged = true;
    const auto& outfits = FeatureManager::Configuration().CharacterOutfits;
    if (outfits.IsEnabled() && outfits.Config().UseOutfitAsPreview) {
        currentOutfit = CharacterOutfitPersistentData::GetCurrentOutfit(skinId);
        outfitUnchanged = !_lastOutfit.empty() && _lastOutfit == currentOutfit;
    }
    // The same id is not enough: the portrait must also have arrived, so a load that failed or was
    // cut short is tried again on the next refresh.
    const bool sameSkin = _previewSpriteApplied && !_lastCharacter.empty() && _lastCharacter == skinId;
    // Remembered after the comparisons above; stored any earlier, the new values would be compared
    // with themselves and the card would seem unchanged.
    _lastCharacter = skinId;
    _lastOutfit = currentOutfit;
    const bool updateGraphics = !(sameSkin && outfitUnchanged);

    const Handle<RareSkinsUnlockManager> rareSkins = ServiceController::TryGet<RareSkinsUnlockManager>();
    const Handle<RareSkinMission> mission = rareSkins ? rareSkins->GetMissionForSkin(skinId) : nullptr;
    // A hero is owned once its level is above 0. At level 0 a mission takes precedence over the
    // general hero lock, so the card shows Mission if one exists and CharacterPower if not. Other
    // skins go through GetLockedCardMode.
    _lockedMode =
        hero ? (Character->InternalLevel() > 0.f ? LockedCardMode::None
                                                 : (mission ? LockedCardMode::Mission : LockedCardMode::CharacterPower))
             : GetLockedCardMode(skin, static_cast<bool>(mission));
    ConfigureLockedState(_lockedMode, mission, hero);
    const std::string bubble = GetUnlockInfoTranslation(skin);
    if (_bubbleText->Text() != bubble) {
        _bubbleText->SetText(bubble);
    }

    // A card can be handed another character, so the bubble and the queued upgrades of the former
    // one are dropped before the new state is drawn.
    SetShown(_infoBubble, false);
    _isInfoBubbleShowing = false;
    _consecutiveUpgradeCount = 0;
    _isPlayingUpgrade = false;
    _queuedUpgrades.clear();

    UpdateUpgradeState(hero, true);

    // Legacy entries are told apart by skin: one is worn when a legacy character is selected and
    // the manager's legacy skin is this very object. Other entries compare the character objects,
    // by address and not by id.
    const bool selected = Character->IsLegacy() ? _charactersManager->IsLegacyCharacterSelected() &&
                                                      _charactersManager->GetLegacySkin().Get() == &skin
                                                : _charactersManager->GetSelectedCharacter().Get() == Character.Get();
    SetShown(_glowContainer, selected);
    SetShown(_checkmark, selected);

    ApplyPortraitLayout(skin, _lockedMode != LockedCardMode::None);
    SetShown(_characterPortraitContainer, true);
    // A classic skin has no class, so its card shows no badge for one.
    SetShown(_classBadge, hero);

    // Called even when the graphics are unchanged, because the level may have risen; the flag
    // holds back just the colours.
    UpdateCardRarity(updateGraphics);
    if (!updateGraphics) {
        return;
    }
    if (hero) {
        UpdateClass();
    }
    SetShown(_cardLegacyBackground, !hero);
    SetShown(_cardBackground, hero);
    // The exchange clears the stored request as it reads it, so one SetupView delays one load. It
    // is not read when the argument is already true.
    const bool defer = deferPreviewSpriteLoad || std::exchange(_deferPreviewSpriteLoad, false);
    // Not awaited, so the refresh returns while the portrait is still on its way and the rest of
    // the card is usable at once.
    UpdatePreviewSprite(Character->ViewConfig().Skin, defer).Forget();
}

void CharacterSelectionCardView::ConfigureLockedState(LockedCardMode mode, const Handle<RareSkinMission>& mission,
                                                      bool isHero) {
    const bool locked = mode != LockedCardMode::None;
    SetShown(_lockedObject, locked);
    SetShown(_unlockedObject, !locked);
    // In Mission mode the description and progress bar take the place of the short lock text.
    SetShown(_lockedText, locked && mode != LockedCardMode::Mission);
    // The card says in short where it is found; a tap tells the whole of it.
    _lockedText->SetTerm(mode == LockedCardMode::CharacterPower ? "CharacterPowers/cp_ui_locked_hero"
                         : mode == LockedCardMode::Legacy       ? "CharacterPowers/cp_ui_locked_classic"
                                                                : "CharacterPowers/cp_ui_locked");
    SetShown(_missionText, mode == LockedCardMode::Mission);
    SetShown(_missionProgressContainer, mode == LockedCardMode::Mission);
    if (mode == LockedCardMode::Mission && mission) {
        // The label is given a function instead of a finished string. It captures the handle by
        // value and tests it again, as the mission may be gone by the time the text is asked for.
        _missionText->SetLocalizedText([mission] { return mission ? mission->Description() : std::string(); });
        _missionProgressText->SetText(FormatText("{0}/{1}", mission->CurrentActual(), mission->TargetActual()));
        const float progress = mission->ProgressActual();
        _missionFillImage->SetFillAmount(progress > 0.f ? std::max(progress, MinimalMissionFill) : 0.f);
    } else {
        _missionText->SetText({});
    }
    // Only y is replaced, and x keeps its place. Mission is tested before hero, so a hero won by a
    // mission gets 86 and not 27.8; classic and chapter skins get 0.
    Vector2 lockPosition = _lockedIcon->AnchoredPosition();
    lockPosition.y = mode == LockedCardMode::Mission ? LockedMissionIconY
                     : isHero                        ? LockedHeroIconY
                                                     : LockedRegularIconY;
    _lockedIcon->SetAnchoredPosition(lockPosition);
}

// Follows the same order of tests as GetLockedCardMode, and gives each kind of skin its own cache,
// so that one card can be reused for different kinds without mixing their texts.
std::string CharacterSelectionCardView::GetUnlockInfoTranslation(const SkinModel& skin) {
    if (skin.IsChapter1Skin()) {
        return Cached(_cachedChapterLockedTranslation, "Chapters/skin_lock");
    }
    if (!skin.IsCharacterPowerSkin()) {
        return Cached(_cachedLegacyUnlockInfoTranslation, "CharacterPowers/cp_ui_classic_unlock_info");
    }
    return Cached(_cachedCpUnlockInfoTranslation, "CharacterPowers/cp_ui_unlock_info_txt");
}

// The single argument is the layout flag, not hero, which is worked out here. When hero comes out
// true, Character and its skin are known to exist, and the overload below relies on that.
void CharacterSelectionCardView::UpdateUpgradeState(bool refreshFillbarLayout) {
    const bool hero = Character && Character->ViewConfig().Skin && Character->ViewConfig().Skin->IsCharacterPowerSkin();
    UpdateUpgradeState(hero, refreshFillbarLayout);
}

void CharacterSelectionCardView::UpdateUpgradeState(bool hero, bool refreshFillbarLayout) {
    bool max = false;
    bool affordable = false;
    bool enoughCards = false;
    // Cleared up front, so a card with no step to buy reports neither a price nor a deal left over
    // from an earlier state.
    _currencyRequired = {};
    _rvDeal = false;
    if (hero && Character->InternalLevel() > 0.01f) {
        const std::string& id = Character->Id();
        // Both steps are asked for regardless of currency, so that a price can be shown that the
        // player cannot pay yet. Whether it is affordable is worked out separately and decides
        // just the colour of the cost.
        const CharacterStepPrice evolve = CharactersUtils::CanEvolveCharacter(id, /*ignoreCurrencyRequirement=*/true);
        const CharacterStepPrice upgrade = CharactersUtils::CanUpgradeCharacter(id, /*ignoreCurrencyRequirement=*/true);
        const bool nextIsEvolution = CharactersUtils::NextLevelIsEvolutionLevel(*Character);
        max = Character->IsMaxLevel();
        // An evolution takes precedence over an ordinary upgrade. At the highest level neither
        // branch runs, which leaves enoughCards false and so keeps the button hidden below.
        if (!max && evolve) {
            _currencyRequired = {Currency::GE, evolve.Cost};
            _placement = Placement::character_evolve;
            _upgradeCostText->SetText(CurrencyFormatHelperExtensions::FormatCurrencyNumber(evolve.Cost));
            _upgradeCostIcon->SetSprite(Art::Get("gem"));
            affordable = CurrenciesController::GetCurrency(Currency::GE) >= evolve.Cost;
            enoughCards = Character->CardCount() >= evolve.Cards;
            _upgradeCtaText->SetText(Cached(_cachedCpEvolveTranslation, "CharacterPowers/cp_ui_button_evolve"));
            DetermineCurrencyOrRv(Currency::GE, evolve.Cost);
        } else if (!max && upgrade) {
            _currencyRequired = {Currency::CO, upgrade.Cost};
            _placement = Placement::character_upgrade;
            _upgradeCostText->SetText(CurrencyFormatHelperExtensions::FormatCurrencyNumber(upgrade.Cost));
            _upgradeCostIcon->SetSprite(Art::Get("coin"));
            affordable = CurrenciesController::GetCurrency(Currency::CO) >= upgrade.Cost;
            enoughCards = Character->CardCount() >= upgrade.Cards;
            _upgradeCtaText->SetText(Cached(_cachedUpgradeTranslation, "Upgrade"));
            DetermineCurrencyOrRv(Currency::CO, upgrade.Cost);
        }
        const int cardsRequired = nextIsEvolution ? evolve.Cards : upgrade.Cards;
        _fillText->SetText(FormatText("{0}/{1}", Character->CardCount(), cardsRequired));
        // Guards the division when no cards are asked for; the bar then keeps its former fill.
        // Otherwise 15 of 20 cards give 0.75, and 30 of 20 are held at 1.
        if (cardsRequired > 0) {
            _fillbarFill->SetFillAmount(
                std::clamp(static_cast<float>(Character->CardCount()) / static_cast<float>(cardsRequired), 0.f, 1.f));
        }
    }
    const bool isNew = hero && Character->IsNew();
    SetShown(_maxLevelText, max);
    // The bar and the button exclude each other: with 5 of 10 cards a hero shows the bar, with 10
    // of 10 the button. Missing currency does not hide the button, and a new hero has the new mark
    // instead of the arrow.
    SetShown(_fillbarContainer, hero && !(enoughCards || max));
    SetShown(_bubble, hero && !enoughCards);
    SetShown(_upgradeButton, hero && enoughCards);
    SetShown(_upgradeArrow, hero && enoughCards && !isNew);
    SetShown(_newText, isNew);
    _upgradeCostText->SetColor(affordable ? Colors::White : _notEnoughCurrencyColor);
    if (refreshFillbarLayout && _fillbarContainer->ActiveInHierarchy()) {
        RefreshFillbarLayoutAtEndOfFrame().Forget();
    }
    // Has to come after the arrow and the new mark are set, because ShouldShowBadge reads whether
    // they are visible right now.
    SetShown(_badge, ShouldShowBadge(hero));
}

// A deal needs both a cost within the cap and a balance below the cost. With a cap of 500, a cost
// of 400 and a balance of 300 make a deal; a balance of 450 or a cost of 600 shows the plain
// price.
void CharacterSelectionCardView::DetermineCurrencyOrRv(Currency currency, int cost) {
    _rvDeal = false;
    if (CharacterPowersRVManager::IsEnabled()) {
        const CharacterPowersRVConfig& config = CharacterPowersRVManager::Config();
        const int cap = currency == Currency::GE ? config.MaxCPEvolveCost : config.MaxCPUpgradeCost;
        _rvDeal = cost <= cap && CurrenciesController::GetCurrency(currency) < cost;
    }
    SetShown(_upgradePriceGroup, !_rvDeal);
    SetShown(_upgradeRvGroup, _rvDeal);
    // The button is touched just when its kind changes, so repeated refreshes do not go through
    // the setup and the subscription check again.
    if (_rvDeal && !_upgradeButtonView->IsRvButton()) {
        _upgradeButtonView->SetIsRvButton(true);
        _upgradeButtonView->SetRvLoaded(true);
        _upgradeButtonView->CheckRvEventSubscription();
    } else if (!_rvDeal && _upgradeButtonView->IsRvButton()) {
        _upgradeButtonView->SetIsRvButton(false);
    }
}

// The badge gives way to the arrow and the new mark, so that a card draws attention to one thing
// at a time.
bool CharacterSelectionCardView::ShouldShowBadge(bool hero) const {
    if (!hero || _upgradeArrow->ActiveInHierarchy() || _newText->ActiveInHierarchy()) {
        return false;
    }
    // Without the outfit controller there is no offer to point at.
    const Handle<CharacterOutfitsController> outfits = ServiceController::TryGet<CharacterOutfitsController>();
    if (!outfits) {
        return false;
    }
    const auto offer = outfits->GetOutfitToOffer(/*generateNew=*/false);
    // The offer has to be for the skin on this card, and the badge goes away once its popup has
    // been seen.
    return offer && offer->Skin && !offer->PopupSeen && offer->Skin->Id() == Character->ViewConfig().Skin->Id();
}

// Legacy entries count as Common, without a look at their config. The result points into
// _rarityModels and is valid as long as that list is not changed; it is null when the rarity has
// no entry.
const CharacterSelectionCardView::RarityModel* CharacterSelectionCardView::FindRarityModel() const {
    const CharacterRarityType rarity = Character->IsLegacy() ? CharacterRarityType::Common : Character->Config().Rarity;
    const auto found =
        std::ranges::find_if(_rarityModels, [rarity](const RarityModel& model) { return model.Rarity == rarity; });
    return found == _rarityModels.end() ? nullptr : &*found;
}

void CharacterSelectionCardView::UpdateCardRarity(bool updateGraphics) {
    const RarityModel* model = FindRarityModel();
    if (!model) {
        VandorLogger::LogError(
            FormatText("No valid config for rarity {0}", static_cast<int>(Character->Config().Rarity)), LogCategory::UI,
            this);
        // Without an entry the level text is left alone too, since its format is part of the
        // entry.
        return;
    }
    if (updateGraphics) {
        _cardBackground->SetRarity(model->Rarity);
        _cardGlowBackground->SetColor(model->CardBackground);
        _cardLockedBackground->SetColor(model->CardLockedBackground);
    }
    UpdateLevelText(model, Character->VisibleLevel());
}

void CharacterSelectionCardView::UpdateLevelText(const RarityModel* rarity, int level) {
    if (!rarity) {
        return;
    }
    const SkinModel& skin = *Character->ViewConfig().Skin;
    // An unlocked chapter skin has no level and uses the label for its title. Classic skins and
    // locked chapter skins go on below, where the label is hidden.
    if (skin.IsChapter1Skin() && !skin.IsLocked()) {
        _levelText->Owner().SetActive(true);
        _levelText->SetText(skin.Title());
        _levelText->SetColor(Colors::White);
        return;
    }
    const bool hero = skin.IsCharacterPowerSkin();
    _levelText->Owner().SetActive(hero);
    _levelText->SetColor(LevelColor);
    std::string label = Cached(_cachedCpLevelTranslation, "CharacterPowers/cp_ui_level");
    if (rarity->Rarity != CharacterRarityType::Legendary) {
        // The format chooses the order of level and label: with "{1} {0}", level 7 and the label
        // "Level" read "Level 7".
        _levelText->SetText(FormatText(rarity->LevelTextFormat, level, label));
        return;
    }
    // Just the label is coloured letter by letter; the level number carries no colour tag of its
    // own and takes its look from the material around the whole text.
    _levelText->SetText(FormatText("<material={0}>{1}</material>", LegendaryMaterial,
                                   FormatText(rarity->LevelTextFormat, level, Colorize(label))));
}

std::string CharacterSelectionCardView::LevelText() const {
    return _levelText ? _levelText->Text() : std::string();
}

void CharacterSelectionCardView::UpdateClass() {
    const CharacterClassType type = Character->Config().Class;
    const auto found = std::ranges::find(_classModels, type, &ClassModel::Class);
    if (found == _classModels.end()) {
        // Hides the image for a class without an entry, which would otherwise keep the sprite of
        // the character shown before.
        _classImage->SetEnabled(false);
        return;
    }
    _classImage->SetSprite(Art::Get(found->Sprite));
    _classImage->SetEnabled(true);
}

void CharacterSelectionCardView::ApplyPortraitLayout(const SkinModel& skin, bool locked) {
    // A hero's portrait stands higher, above its level and cards.
    RectTransform& portrait = RectTransform::Of(_characterPortrait->Owner());
    const float y = skin.IsCharacterPowerSkin() ? UnlockedHeroPortraitAnchorY : 0.f;
    portrait.SetAnchoredPosition({0.f, y});
    // This tint stands as it is when the portrait is not reloaded. On a reload UpdatePreviewSprite
    // sets the alpha to 0 and fades back to the matching value.
    _characterPortrait->SetColor(locked ? _lockedPortraitColor : Colors::White);
}

// Hands out 1, 2, 3 and so on to the callers within one frame, and starts again at 1 in the next.
// Three cards refreshed together wait one, two and three frames, so their loads do not all begin
// at once.
int CharacterSelectionCardView::GetPreviewSpriteLoadDelayFrames() {
    if (lastPreviewSpriteLoadFrame != Time::FrameCount()) {
        lastPreviewSpriteLoadFrame = Time::FrameCount();
        previewSpriteLoadRequestCount = 0;
    }
    return ++previewSpriteLoadRequestCount;
}

// The handle is taken by value because the coroutine goes on after its caller has returned, when a
// reference could be left dangling. It must hold a skin at the start, since the id is read before
// the first wait.
Task<> CharacterSelectionCardView::UpdatePreviewSprite(Handle<SkinModel> skin, bool deferPreviewSpriteLoad) {
    const CancellationToken token = _previewWatcher.InitTokenSource(LifetimeToken());
    _lastPreviewSkinId = skin->Id();
    _previewSpriteApplied = false;
    _characterPortrait->SetAlpha(0.f);
    if (deferPreviewSpriteLoad) {
        co_await Wait::Frames(GetPreviewSpriteLoadDelayFrames(), token);
    }
    const Handle<AsyncSpriteLoader> loader = ServiceController::TryGet<AsyncSpriteLoader>();
    // Checked after the wait, as the skin may have gone in the meantime.
    if (!loader || !skin) {
        co_return;
    }
    // The lock mode is read here and not before the wait, so the fade ends at the alpha that fits
    // the card as it is now: 1 when unlocked, 0.8 when locked.
    const float alpha = _lockedMode == LockedCardMode::None ? 1.f : _lockedPortraitColor.a;
    const bool loaded =
        co_await loader->LoadSprite(skin->Icon(), _characterPortrait, token, PortraitFadeSeconds, alpha);
    // During the load the card may have been cleared or given another skin. Then the flag stays
    // down, and this late result does not pass for the portrait of the new one.
    if (loaded && skin && _lastPreviewSkinId == skin->Id()) {
        _previewSpriteApplied = true;
    }
}

void CharacterSelectionCardView::OnSelectClicked() {
    if (!Character || !StateModel) {
        return;
    }
    // The face of a locked card answers as its lock: there is nothing to browse until it is won.
    if (_lockedMode != LockedCardMode::None) {
        OnLockClicked();
        return;
    }
    TrackingHelper::TrackClick(Character->ViewConfig().Skin->Id());
    StateModel->FireCharacterSelected(this);
}

// Just announces the tap. The card comes back to itself through OnAnyUpgradeClicked, which closes
// the bubble on this card as well as on the others.
void CharacterSelectionCardView::OnUpgradeClicked() {
    if (StateModel) {
        StateModel->FireUpgradeClicked(this);
    }
}

void CharacterSelectionCardView::OnLockClicked() {
    if (_isInfoBubbleShowing || !Character) {
        return;
    }
    // A skin won by a mission shows the mission and its progress on its face instead.
    const Handle<RareSkinsUnlockManager> rareSkins = ServiceController::TryGet<RareSkinsUnlockManager>();
    if (rareSkins && rareSkins->GetMissionForSkin(Character->ViewConfig().Skin->Id())) {
        return;
    }
    // Raised before the animation begins, so a second tap during the 0.1 second delay does not
    // start it over.
    _isInfoBubbleShowing = true;
    // A closing animation may still be running; left alive, it would switch the node off under the
    // bubble that is opening. The scale starts at 0 and the node is switched on after the delay,
    // so the bubble does not flash at its old size.
    Tween::KillAll(*_infoBubble);
    _infoBubble->SetLocalScale(Vector3(0.f));
    Tween::Scale(*_infoBubble, 1.f, 0.2f)
        .Ease(Ease::OutBack)
        .Delay(0.1f)
        .OnStart(this, [this] { _infoBubble->SetActive(true); })
        .Target(*_infoBubble);
    if (StateModel) {
        StateModel->FireLockInfoShown(this);
    }
}

void CharacterSelectionCardView::HideInfoBubble() {
    if (!_isInfoBubbleShowing) {
        return;
    }
    // Lowered at once and not at the end of the animation, so that a tap while the bubble is still
    // shrinking can open it again.
    _isInfoBubbleShowing = false;
    Tween::KillAll(*_infoBubble);
    Tween::Scale(*_infoBubble, 0.f, 0.2f)
        .Ease(Ease::OutQuad)
        .OnComplete(this, [this] { _infoBubble->SetActive(false); })
        .Target(*_infoBubble);
}

void CharacterSelectionCardView::OnScrollViewDragged() {
    HideInfoBubble();
}

void CharacterSelectionCardView::OnAnyLockBubbleShown(Handle<CharacterSelectionCardView> card) {
    // The card that opened its bubble hears its own event too and must skip it, or it would close
    // what it has just opened.
    if (card.Get() != this) {
        HideInfoBubble();
    }
}

void CharacterSelectionCardView::OnAnyUpgradeClicked(Handle<CharacterSelectionCardView> /*card*/) {
    HideInfoBubble();
}

} // namespace Corvel
