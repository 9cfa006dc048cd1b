/*
 * Declares the card together with the small tables that style it and the state it keeps between
 * refreshes. Its owner sets Character and StateModel, calls SetupView once they are in place and
 * RefreshCard when the character changes. The accessors then report what the last refresh settled,
 * such as price, placement and lock mode. Remembered ids and flags let a refresh tell a new skin
 * from one whose portrait is already in place.
 */
#pragma once

#include "characters/model/CharacterModel.h"
#include "core/async/AsyncBehaviour.h"
#include "core/async/AsyncWatcher.h"
#include "core/services/CachedService.h"
#include "economy/CurrencyAmount.h"
#include "engine/math/Color.h"
#include "sdk/ads/Placement.h"

#include <array>
#include <deque>
#include <string>

namespace Corvel {

class Camera;
class CharacterSelectionCardAnimationView;
class CharacterSelectionCardBackgroundView;
class CharacterSelectionStateModel;
class CharactersManager;
class Image;
class Label;
class ParticleImage;
class RareSkinMission;
class RectTransform;
class ScrollView;
class UIButtonView;

/// One entry of the selection grid: a hero with its level, cards and upgrade, or a classic or chapter skin. It shows
/// whether the entry is owned, worn or new, and how to get it when it is not.
class CharacterSelectionCardView final : public AsyncBehaviour {
public:
    // None means the entry is owned. GetLockedCardMode yields Chapter, Mission and Legacy, while
    // CharacterPower is set by RefreshCard alone, for a hero at level 0 without a mission.
    enum class LockedCardMode : std::int32_t { None = 0, CharacterPower = 1, Legacy = 2, Mission = 3, Chapter = 4 };

    // Ties a class to the name of its badge sprite, which is looked up through Art. A class with
    // no entry leaves the badge image switched off.
    struct ClassModel {
        CharacterClassType Class = CharacterClassType::None;
        std::string Sprite;
    };

    // The look for one rarity. Each rarity in use needs an entry: without one the card logs an
    // error and leaves its colours and level text as they were.
    struct RarityModel {
        CharacterRarityType Rarity = CharacterRarityType::Common;
        Color CardBackground;
        Color CardLockedBackground;
        /// {0} is the level, {1} the label.
        std::string LevelTextFormat = "{1} {0}";
    };

    static constexpr float UpgradeFastSpeed = 4.f;
    static constexpr float SpeedUpBase = 1.4f;
    // The next three values are anchored heights of the lock icon, one of which
    // ConfigureLockedState picks by lock mode and kind of skin.
    static constexpr float LockedRegularIconY = 0.f;
    static constexpr float LockedHeroIconY = 27.8f;
    /// Clear of the three lines and the bar of a mission below it.
    static constexpr float LockedMissionIconY = 86.f;
    // Used for every hero portrait, locked ones included; other skins stand at 0.
    static constexpr float UnlockedHeroPortraitAnchorY = 42.f;
    static constexpr Color LevelColor = Color::Hex(0x65DDFF);
    // Colorize works from the size of this array, so a change in the number of colours needs no
    // change there.
    static constexpr std::array<std::string_view, 5> LegendaryLetterColors{"#FFFC52", "#FFFFFF", "#A5FCFF", "#65DDFF",
                                                                           "#FFC2FE"};

    /// The look of a legendary hero's level, which its label registers for the `material` tag.
    static constexpr std::string_view LegendaryMaterial = "Legendary";

    static constexpr float Width = 320.f;
    static constexpr float FullHeight = 440.f;
    static constexpr float MinimalHeight = 340.f;

    static Ref<CharacterSelectionCardView> Build(Node& parent);

    /// Gives each letter of a legendary label its own colour of the five, in runs for longer labels.
    static std::string Colorize(std::string_view text);
    static LockedCardMode GetLockedCardMode(const SkinModel& skin, bool hasMission);

    // May be empty, in which case a refresh hides the faces of the card. The subscriptions in
    // SetupView depend on it being set first.
    Handle<CharacterModel> Character;
    // The handlers are attached to the model held here when SetupView runs and are removed from
    // the one held at the time of removal, so the field must not change in between.
    Handle<CharacterSelectionStateModel> StateModel;

    // Price of the next evolution or upgrade, whether or not the player can pay it. It is reset
    // when no such step is open.
    const CurrencyAmount& CurrencyRequired() const { return _currencyRequired; }
    // Tells an evolution from an upgrade. It keeps its last value when no step is open, so it
    // means something just together with a price.
    Placement GetPlacement() const { return _placement; }
    bool RvDeal() const { return _rvDeal; }
    LockedCardMode LockedMode() const { return _lockedMode; }
    bool IsInfoBubbleShowing() const { return _isInfoBubbleShowing; }
    bool IsPlayingUpgrade() const { return _isPlayingUpgrade; }
    std::string LevelText() const;
    bool ShowsClassBadge() const { return _classBadge && _classBadge->ActiveInHierarchy(); }

    void SetupView(const Handle<ScrollView>& scrollRectRef, bool instantly, bool deferPortraitLayout,
                   bool deferPreviewSpriteLoad, int index);
    void RefreshCard(bool deferPreviewSpriteLoad);
    // A single bool asks for the layout of the fill bar. Whether the card shows a hero is passed
    // explicitly in the private overload with two.
    void UpdateUpgradeState(bool refreshFillbarLayout);
    void UpdateUpgradeState() { UpdateUpgradeState(false); }

    // Motion.
    void PlayUpgrade(int newLevel);
    void OnPlayShine(Handle<Camera> uiCamera, Vector2 delayFactor);

    // Input.
    void OnSelectClicked();
    void OnLockClicked();
    void OnUpgradeClicked();

private:
    void OnStart() override;
    void OnDisable() override;
    void OnDispose() override;

    void SubscribeStateModel();
    void UnsubscribeStateModel();
    void ClearFaces();
    void ConfigureLockedState(LockedCardMode mode, const Handle<RareSkinMission>& mission, bool isHero);
    void UpdateUpgradeState(bool hero, bool refreshFillbarLayout);
    void DetermineCurrencyOrRv(Currency currency, int cost);
    bool ShouldShowBadge(bool hero) const;
    void UpdateCardRarity(bool updateGraphics);
    void UpdateLevelText(const RarityModel* rarity, int level);
    void UpdateClass();
    std::string GetUnlockInfoTranslation(const SkinModel& skin);
    const RarityModel* FindRarityModel() const;
    void ApplyPortraitLayout(const SkinModel& skin, bool locked);
    Task<> UpdatePreviewSprite(Handle<SkinModel> skin, bool deferPreviewSpriteLoad);
    static int GetPreviewSpriteLoadDelayFrames();

    void OnScrollViewDragged();
    void OnAnyLockBubbleShown(Handle<CharacterSelectionCardView> card);
    void OnAnyUpgradeClicked(Handle<CharacterSelectionCardView> card);
    void HideInfoBubble();

    Task<> RunUpgradeSequence(int initialLevel, float speed);
    void PlaySingleUpgrade(int newLevel, float speed);
    void PlayUpgradeImpactHaptic();
    Task<> PlayShine(Handle<Camera> uiCamera, Vector2 delayFactor, CancellationToken token);
    Task<> RefreshFillbarLayoutAtEndOfFrame();

    CachedService<CharactersManager> _charactersManager;
    // One watcher for each kind of running task, so that a new portrait load can replace the old
    // one without disturbing the shine or an upgrade.
    AsyncWatcher _shineWatcher;
    AsyncWatcher _upgradeWatcher;
    AsyncWatcher _previewWatcher;
    bool _isInfoBubbleShowing = false;
    std::deque<int> _queuedUpgrades;
    bool _isPlayingUpgrade = false;
    int _consecutiveUpgradeCount = 0;
    // Holds the id of the skin last drawn, not that of the character.
    std::string _lastCharacter;
    // Empty while outfits are not used as the preview.
    std::string _lastOutfit;
    // The skin whose portrait was last asked for. It is set before the load begins, so it does not
    // prove that the portrait is on screen; the flag below does.
    std::string _lastPreviewSkinId;
    bool _previewSpriteApplied = false;
    // A one-time request from SetupView, cleared by the portrait load that uses it.
    bool _deferPreviewSpriteLoad = false;
    // The translations below are filled on first use and kept for the life of the card, since
    // refreshes ask for them again and again.
    std::string _cachedCpEvolveTranslation;
    std::string _cachedUpgradeTranslation;
    std::string _cachedCpLevelTranslation;
    std::string _cachedCpUnlockInfoTranslation;
    std::string _cachedLegacyUnlockInfoTranslation;
    std::string _cachedChapterLockedTranslation;
    CurrencyAmount _currencyRequired;
    Placement _placement = Placement::character_upgrade;
    bool _rvDeal = false;
    // Written by RefreshCard and read later by the select tap and the portrait fade, so it must be
    // settled before either relies on it.
    LockedCardMode _lockedMode = LockedCardMode::None;
    Handle<ScrollView> _scrollRect;

    // Scene references.
    Handle<Node> _lockedObject;
    Handle<Node> _unlockedObject;
    Handle<Node> _classBadge;
    Handle<Image> _classImage;
    Handle<Label> _levelText;
    Handle<Node> _bubble;
    Handle<Node> _glowContainer;
    Handle<UIButtonView> _selectButton;
    Handle<Label> _maxLevelText;
    Handle<Node> _infoBubble;
    Handle<UIButtonView> _lockedButton;
    Handle<RectTransform> _lockedIcon;
    Handle<Label> _lockedText;
    Handle<Node> _newText;
    Handle<Label> _bubbleText;
    Handle<Node> _checkmark;
    Handle<Node> _badge;
    Handle<CharacterSelectionCardAnimationView> _animationView;
    Handle<Node> _fillbarContainer;
    Handle<Image> _fillbarFill;
    Handle<Label> _fillText;
    Handle<Node> _upgradeButton;
    Handle<UIButtonView> _upgradeButtonView;
    Handle<Node> _upgradePriceGroup;
    Handle<Node> _upgradeRvGroup;
    Handle<Label> _upgradeCtaText;
    Handle<Label> _upgradeCostText;
    Handle<Image> _upgradeCostIcon;
    Color _notEnoughCurrencyColor = Color::Hex(0xFF6161);
    Handle<Node> _upgradeArrow;
    Handle<Node> _uiShiny;
    Handle<Node> _upgradeAnimator;
    Handle<ParticleImage> _upgradeParticles;
    std::vector<ClassModel> _classModels;
    // FindRarityModel returns pointers into this list, so it must not grow or shrink while one is
    // in use.
    std::vector<RarityModel> _rarityModels;
    Handle<CharacterSelectionCardBackgroundView> _cardBackground;
    Handle<Image> _cardLockedBackground;
    Handle<Image> _cardLegacyBackground;
    Handle<Image> _cardGlowBackground;
    Handle<Node> _characterPortraitContainer;
    Handle<Image> _characterPortrait;
    // Its alpha of 0.8 serves twice, as part of the tint of a locked portrait and as the value at
    // which its fade ends.
    Color _lockedPortraitColor = Color::Hex(0x232A4D).WithAlpha(0.8f);
    Handle<Label> _missionText;
    Handle<Label> _missionProgressText;
    Handle<Image> _missionFillImage;
    Handle<Node> _missionProgressContainer;
    // The buttons that are told about the scroll view in SetupView. Entries are used there without
    // a null check, so each must be set.
    std::vector<Handle<UIButtonView>> _buttonViews;
};

} // namespace Corvel
