/*
 * Keeps a list of cycle entries and one index into it, and lets the rest of the screen follow
 * whichever entry that index picks. Build creates the node tree and fills the handles declared
 * below, so the other methods can use them without searching the scene. The outfit methods ask
 * FocusedCharacter for the hero each time they run instead of storing it, which keeps them right
 * after the focus has moved. Some state is shared between methods that must run in order: opening
 * the outfits panel records the pedestal's height, and closing it reads that height back.
 */
#pragma once

#include "characters/screens/CharacterInfoCycleEntry.h"
#include "characters/widgets/CharacterColors.h"
#include "core/services/CachedService.h"
#include "economy/Currency.h"
#include "engine/canvas/Anchor.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "ui/framework/UIScreenView.h"
#include "ui/framework/UIViewData.h"

#include <array>
#include <functional>
#include <optional>

namespace Corvel {

// Forward declarations are enough while these types appear here just behind handles or references.
// A source file that reaches through such a handle has to include the real header itself.
class CanvasGroup;
class CharacterCardsGauge;
class CharacterClassBadge;
class CharacterHeaderBackground;
class CharacterInfosCarousel;
class CharacterInfosOutfitsView;
class CharacterPowerGauge;
class CharacterRotator;
class CharactersManager;
class HeaderView;
class Image;
class Label;
class ParticleImage;
class RectTransform;
class SkinController;
namespace Gestures {
class SwipeDetector;
}
class UIButtonView;
class UIGradient;
class UIPopupView;
// Passed by value in OnCurrencyAmountChanged. A declaration may name an incomplete type that way,
// but the file that defines or calls the method needs the full definition.
struct CurrencyHudOptions;
struct CharacterRarityViewConfig;

struct CharacterInfosScreenData : ScreenData {
    /// The hero to show first; a legacy model stands for its skin.
    Handle<CharacterModel> Character;
    /// The classic skin to show first when there is no character.
    Handle<SkinModel> LegacySkin;
    bool AutoPlayEvolution = false;
    /// In place of the close button's own way out.
    Action OnClose;
    /// In place of going home once the shown entry is equipped.
    Action OnSkinSelected;
    /// The order of the heroes; empty, and the screen sorts them as the selection grid does.
    CharacterList SortedCharacters;
    /// Told the shown entry after opening and after every move.
    std::function<void(Handle<CharacterModel>, Handle<SkinModel>)> FocusedCharacterChanged;
};

/// One hero or classic skin at a time, standing on the pedestal carousel: browse them, equip one, upgrade or evolve
/// a hero, choose its outfit, and leave.
class CharacterInfosScreenView final : public UIScreenViewWith<CharacterInfosScreenData> {
public:
    // The underlying values are signed steps, so a direction cast to int can be added to an index:
    // from entry 3, Next gives 4 and Previous gives 2. The ends of the list need handling on top
    // of that.
    enum class CycleDirection { Previous = -1, Next = 1 };

    static constexpr float TransitionDuration = 0.3f;
    static constexpr Color CantAffordColor = CharacterColors::Bytes(255, 39, 39);
    static constexpr Color PedestalLights{0.f, 1.f, 1.f, 1.f};
    static constexpr std::array<std::string_view, 5> LegendaryLabelGradient{"#FFFC52", "#FFFFFF", "#A5FCFF", "#43FFFF",
                                                                            "#FFD0FF"};
    // Triggers reach the animators as plain text through SetTrigger, so the compiler can't notice
    // a mismatch. Renaming one here means renaming it in the animators as well.
    static constexpr std::string_view EvolveTrigger = "Evolve";
    static constexpr std::string_view OpenTrigger = "Open";
    static constexpr std::string_view ChangeTrigger = "Change";
    static constexpr std::string_view EmitTrigger = "Emit";
    // Sizes _powerGauges. Build puts gauges 0 and 1 in the upper row and the rest in the lower
    // one, so a larger value would crowd the lower row instead of starting a third.
    static constexpr int MaxPowers = 4;
    // One row takes 220 units and two take 220 + 20 + 220 = 460. Build gives the powers zone the
    // height of a single row, so showing the second row calls for a taller zone.
    static constexpr float PowerRowHeight = 220.f;
    static constexpr float PowerRowGap = 20.f;

    static Ref<CharacterInfosScreenView> Build(Node& parent);

    /// Colours each letter of a legendary name in turn.
    static std::string FormatLegendaryName(std::string_view name);
    /// Spreads the legendary gradient over the letters of a caption.
    static std::string FormatLegendaryLabel(std::string_view label);

    const std::vector<CharacterInfoCycleEntry>& CycleEntries() const { return _cycleEntries; }
    // Starts at -1, which is not a valid position in CycleEntries. Check it before using it as an
    // index.
    int FocusedCycleIndex() const { return _focusedCycleIndex; }
    CharacterInfoCycleEntry FocusedEntry() const;
    // Empty while a classic skin is focused, since such an entry has no hero. The outfit methods
    // test for this before they touch the hero's skin.
    Handle<CharacterModel> FocusedCharacter() const { return FocusedEntry().Character; }
    Handle<SkinModel> FocusedLegacySkin() const { return FocusedEntry().LegacySkin; }
    const Handle<CharacterInfosCarousel>& Carousel() const { return _carousel; }
    bool IsUiLocked() const { return _lockedUi; }

    // Input, by buttons and swipes.
    void OnFocusPreviousCharacterPressed(bool fromSwipe = false);
    void OnFocusNextCharacterPressed(bool fromSwipe = false);
    void OnScreenSwiped(LayoutAxis axis, bool direction);
    void OnEquipPressed();
    void OnClosePressed();
    void OnUpgradePressed();

private:
    // The cycle, focus and navigation.
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDispose() override;
    void GainFocus() override;
    void OnOpen() override;
    void OnOpened() override;
    void Initialize(const CharacterInfosScreenData& data) override;

    void InitializeCycleEntries(const CharacterList& sortedCharacters);
    void AddSortedChaptersEntries();
    void AddSortedHeroEntries(const CharacterList& sortedCharacters);
    void AddSortedLegacyEntries();
    void FocusCycleEntry(const CharacterInfoCycleEntry& target);
    void FireFocussedCharacterChanged() const;
    void MoveCycleFocus(CycleDirection direction, bool fromSwipe);
    bool CanBrowse(const Handle<UIButtonView>& button) const;
    // These two take no arguments, so their addresses fit an event that passes none. The default
    // argument of the public methods would not help there, because a member pointer keeps the full
    // signature.
    void OnPreviousPointerDown() { OnFocusPreviousCharacterPressed(false); }
    void OnNextPointerDown() { OnFocusNextCharacterPressed(false); }
    void OnUpgradeButtonInteraction();
    Task<> DelayedSwipeCancel();
    void CancelSwipe();
    void OnStartRotating();
    void OnTouchDown();
    void OnCarouselAnimatingChanged(bool animating);
    void OnTransitionStarted();
    void OnTransitionCompleted();
    // Two overloads share this name, as with OnCharacterUpgraded. Taking the address of either
    // needs a context that fixes the signature, or the compiler can't choose between them.
    void OnEquippedCharacterChanged(Handle<CharacterModel> equippedCharacter);
    void OnEquippedCharacterChanged(const Handle<CharacterModel>& equippedCharacter, bool animated);
    void OnSkinSelected(Handle<SkinModel> skin);
    void ShowEquippedFeedback(bool equipped, bool animated);
    void NavigateBack();
    void ShrinkModel();
    bool IsEquipped(const CharacterInfoCycleEntry& entry) const;

    // The focused entry.
    void LoadFocusedEntry(bool immediate);
    void LoadCharacter(bool immediate);
    void LoadLegacyCharacter(bool chapterCharacter, bool immediate);
    void ApplyHeroUiState(bool immediate, bool isLegendary, const CharacterRarityViewConfig* rarityUiConfig);
    void ApplyLegacyUiState(bool chapterBackground);
    /// What only a hero has: halos, class, level, cards, powers and the upgrade button.
    void ShowHeroParts(bool shown) const;
    void ResetBackgroundTweens();
    void AdjustPedestalsLights(bool chaptersColors);
    static void SetImageAlpha(Image& image, float alpha);
    void SetupPowerGauges(const Handle<CharacterModel>& character, bool canAffordUpgrade, bool changeActive);
    void TransitionGround(bool chapter, bool immediate);
    void FitPowersZone(int rows) const;
    void SetPageBackground(const Color& color, float anchorMinY);
    void SmoothenCharacterSwap();
    void SetEquippedBadgeState(bool equipped, bool animated);
    void SetNavigationButtonsState(bool active);
    bool HasMultipleCycleEntries() const { return _cycleEntries.size() > 1; }
    void LoadChapterBackground();
    void ReleaseHaloTween();

    // Upgrades and evolutions.
    struct UpgradeStep {
        bool evolution = false;
        int cost = 0;
        Currency currency = Currency::CO;
        bool rvOffer = false;
    };
    UpgradeStep NextUpgradeStep() const;
    void RefreshUpgradeButtonCost();
    bool CanAffordNextUpgrade() const;
    void TriggerUpgrade(bool spend);
    void HandleReturnFromShop(const Handle<CharacterModel>& character);
    void OnCardsAmountChanged(std::string characterId, Handle<Node> source, int cardDelta, float delay);
    void OnCurrencyAmountChanged(Currency currency, std::int64_t total, std::int64_t delta, CurrencyHudOptions options);
    void OnCharacterUpgraded(Handle<CharacterModel> character);
    void OnCharacterUpgraded(const Handle<CharacterModel>& character, bool calledOnOpening);
    void PlayEvolutionTimeline(const Handle<CharacterModel>& character);
    void PlayModelEvolveAnimation();
    void Blink(float cycleDuration, float intensity, int cycles) const;
    void SetUpgradeButtonOpacity(bool enoughCards, bool maxLevel) const;
    void AnimateLevelNumber(float pauseDuration, bool enoughCards, bool maxLevel);
    void RefreshLevelLabel();

    // Outfits.
    void EnsureOutfitsViewLoaded();
    // Also builds the panel if it is missing. EnsureOutfitsViewLoaded calls back here once
    // _outfitsView is set, so the two methods call each other once and then stop.
    void RefreshOutfitsButton();
    int ListedOutfitsCount(const SkinModel& skin) const;
    void OpenOutfits();
    void OnOutfitsClosed();
    void OnOutfitsSelected();
    // The token is taken by value so that the coroutine owns its copy. A reference could dangle
    // after the first wait, when the caller has already returned.
    Task<> LoadOutfitSkin(CancellationToken token);
    Task<> EmitPedestalClouds(CancellationToken token);
    bool IsOutfitPurchaseOpen() const;
    void OnPopupOpened(Handle<UIPopupView> popup);
    void OnPopupClosed(Handle<UIPopupView> popup);
    void ReleaseOutfitsView();

    std::vector<CharacterInfoCycleEntry> _cycleEntries;
    int _focusedCycleIndex = -1;
    bool _openWithEvolution = false;
    bool _lockedUi = false;
    bool _loadedChapterCharacter = false;
    Tween _haloTween;
    Tween _modelEvolveAnim;
    // Recomputed by RefreshOutfitsButton whenever a hero is focused and the panel exists. It is
    // empty when there is no outfits controller to ask.
    std::optional<CharacterOutfitsController::OutfitOfferData> _outfitOffer;
    // Local height of the focused pedestal, saved by OpenOutfits just before it raises the
    // pedestal. It has meaning from then until OnOutfitsClosed sends the pedestal back.
    float _focusedPedestalInitialY = 0.f;
    CancellationToken _openToken;

    CachedService<CharactersManager> _characters;
    CachedService<SkinController> _skins;
    CachedService<HeaderView> _header;

    // Scene references.
    Handle<CharacterInfosCarousel> _carousel;
    Handle<CharacterRotator> _rotator;
    Handle<Gestures::SwipeDetector> _swipeDetector;
    std::array<Handle<CharacterPowerGauge>, MaxPowers> _powerGauges;
    // Sits directly in the powers group, outside the two rows, and takes the same space at the top
    // as the upper row. Show either this gauge or the rows.
    Handle<CharacterPowerGauge> _soloGauge;
    Handle<Node> _powersBottomRow;
    Handle<UIButtonView> _previousCharacterButton;
    Handle<UIButtonView> _nextCharacterButton;
    Handle<UIButtonView> _upgradeButtonView;
    Handle<UIButtonView> _equipButton;
    Handle<UIButtonView> _equipSkinButton;
    Handle<UIButtonView> _closeButton;
    Handle<CanvasGroup> _topAreaGroup;
    Handle<CanvasGroup> _cardsGaugeCanvas;
    Handle<CanvasGroup> _powersGroupCanvas;
    Handle<CanvasGroup> _bottomButtonsGroup;
    Handle<CanvasGroup> _navigationButtonsCanvas;
    Handle<CanvasGroup> _equipButtonCanvas;
    Handle<CanvasGroup> _equipSkinButtonCanvas;
    Handle<CanvasGroup> _upgradeButtonCanvas;
    Handle<Label> _equipButtonLabel;
    Handle<Label> _equipSkinButtonLabel;
    Handle<Image> _equippedBadge;

    Handle<Image> _pageBackground;
    // This group lies on the pattern itself, inside a parent group fixed at alpha 0.14. Fading it
    // to 1 therefore shows the dots at 0.14, not at full strength.
    Handle<CanvasGroup> _pageBackgroundPattern;
    Handle<Image> _pageBackgroundHalo;
    Handle<Image> _pageBackgroundDotsHalo;
    Handle<Image> _illustrationBackground;
    Handle<CanvasGroup> _prismEffect;
    // Borrowed from the carousel's ground node, not created by this screen. The pedestal lights
    // below are borrowed in the same way, one for each pedestal in the carousel's order.
    Handle<UIGradient> _ground;
    Handle<Image> _horizonCurve;
    std::vector<Handle<UIGradient>> _pedestalColoredLights;
    Handle<RectTransform> _backgroundContainer;

    Handle<CharacterHeaderBackground> _characterNameBackground;
    Handle<CharacterClassBadge> _classBadge;
    Handle<Label> _characterNameLabel;
    Handle<Label> _characterLevelStaticLabel;
    Handle<Label> _characterLevelLabel;
    Handle<CharacterCardsGauge> _cardsGauge;

    Handle<Label> _upgradeButtonLabel;
    Handle<Label> _upgradeCostLabel;
    Handle<Image> _upgradeCostCurrency;
    Handle<Node> _upgradeButtonCurrencyGroup;
    Handle<Node> _upgradeButtonRvGroup;
    Handle<Node> _upgradeButtonMaxedGroup;

    Handle<ParticleImage> _upgradeVFX;
    // Indexed by rarity from 0 to 3, as is the foreground array. Both are filled by one loop in
    // Build, so a given index has the same base colour in each.
    std::array<Handle<ParticleImage>, 4> _evolveBackgroundFx;
    std::array<Handle<ParticleImage>, 4> _evolveForegroundFx;
    Handle<Label> _evolveTitle;
    Handle<Image> _levelLabelEmissionCircle;
    std::vector<Handle<CanvasGroup>> _levelLabelEmissionSparkles;
    Handle<Image> _powersZoneShadow;

    Handle<Node> _outfitsViewAnchor;
    Handle<Node> _outfitsLayer;
    // Empty until the outfits feature is enabled and a refresh builds the panel, and empty again
    // after ReleaseOutfitsView. Test it before use.
    Handle<CharacterInfosOutfitsView> _outfitsView;
};

} // namespace Corvel
