#pragma once

#include "chests/popup/PowersChestPopupData.h"
#include "engine/async/Task.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIPopupView.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class Animator;
class CanvasGroup;
class CharacterDiscoveryScreenView;
class Image;
class Label;
class ParticleImage;
class PowersChestCardView;
class PowersChestChipsView;
class PowersChestClassicDiscoveryView;
class PowersChestCounterView;
class PowersChestCursorCardView;
class PowersChestLayoutController;
class PowersChestView;
namespace Kit {
class KeyShortcut;
}

/// The full-screen popup in which a chest of character cards is opened: five taps upgrade it, the sixth opens it, its
/// cards are dealt and count up, currency cards are paid, and a new character is revealed. It also hosts the reveal
/// of a classic skin. It plays the content it is given and decides nothing about it.
class PowersChestPopupView final : public UIPopupViewWith<PowersChestPopupData> {
public:
    static constexpr float ChestInitialVerticalOffset = 1.25f;
    static constexpr float ChestAppearanceDuration = 35.f / 60.f;
    static constexpr float ChestOpenedLocalY = -600.f;
    static constexpr float CardTransitionStartTime = 3.f;
    static constexpr float SpiralCardInChestTime = 1.55f;
    static constexpr int TapsToOpen = 5;

    static Ref<PowersChestPopupView> Build(Node& parent);

    bool IsFullScreenAndOpaque() const override { return true; }
    /// A banner over the reveal would hide what it shows, and a tap on one would leave it half told.
    bool SuppressLiveNotifications() const override { return true; }
    const Handle<CharacterDiscoveryScreenView>& Discovery() const { return _characterDiscoveryView; }
    int CurrentStep() const { return _currentStep; }
    bool CanTap() const { return _canTap; }
    bool CardsRevealed() const { return _cardsRevealed; }
    const std::vector<Handle<PowersChestCardView>>& Cards() const { return cards; }

    void PointerDown();
    void PointerUp();
    void TrySkip();
    /// Ends the popup's work and reports back; the owner of the callback closes it.
    void Hide();
    void HideInputBlocker();
    /// Shows the chest again for the next classic skin in the queue.
    void Reshow(const std::string& skinId);

private:
    void Initialize(const PowersChestPopupData& data) override;
    void OnOpen() override;
    void OnClose() override;
    void OnDispose() override;
    void OnUpdate() override;

    void StartShowFlow();
    Task<> InitializeChestVisual(bool gateTaps, CancellationToken token);
    void ShowCharacterDiscoveryScreen();
    void ShowSkinDiscoveryScreen();
    void SetRarity(CharacterRarityType rarityType, bool instant);
    Task<std::optional<bool>> LoadChestVisualsAsync(CharacterRarityType rarity, CancellationToken token);
    Task<> HoldSession();
    void StopHold();
    void Tap();
    /// Whether a press now upgrades or opens the chest, rather than hurrying or ending what it shows.
    bool PressOpens() const;
    void AddCardSequence(const PowersChestTapModel& upgrade);
    Task<> UpgradeSequence(CancellationToken token);
    void TakeNewCharacter();
    int CardsDealtBesideTheCount() const;
    void OpenDiscovery(bool skipDelays);
    void HideHeader(float delay);

    CancellationToken BeginSkippableStep();
    void EndSkippableStep();
    Task<> SkippableDelay(float seconds, CancellationToken skipToken);

    // The opening, the dealing, the currencies and the reveal of a new character.
    Task<> ChestOpenSequence();
    Task<bool> ChestOpenAsync();
    void SnapToCardsLanding();
    void PopulateCards();
    Task<> SortCards();
    Task<> AddCurrencies(CancellationToken skipToken);
    Task<> GrantThenReveal(CancellationToken skipToken);
    Task<> GrantThenHide();
    Task<> CharacterRevealSequence(bool fromChest, CancellationToken skipToken);
    Task<bool> CardRevealAsync(bool fromChest, CancellationToken token);
    void SnapToCardTransition(bool fromChest);
    void HideChestElements();
    void StretchCursorCard();
    void AttachCursorCardToScreen();
    void PlayRush(CharacterRarityType rarity);
    void ShowRushSprite(CharacterRarityType rarity);

    std::shared_ptr<PowersChestOpenModel> OpenModelData;
    int _currentStep = 0;
    /// Shown on the counter beside the chest's own count, so that it ends at the cards dealt.
    int _uncountedCards = 0;
    std::vector<Handle<PowersChestCardView>> cards;
    bool _cardsRevealed = false;
    bool _canTap = true;
    bool _canPlayHaptic = true;
    bool _isHolding = false;
    bool _isClassicChest = false;
    std::string _classicSkinId;
    Action _completedCallback;
    PowersChestPopupMode _mode = PowersChestPopupMode::Normal;
    Handle<Node> _uiOrigin;
    bool _hasPendingOpenFlow = false;
    std::optional<CancellationSource> _skipSource;
    std::vector<Tween> _chestOpenDelayCalls;
    bool _isCursorCardAttached = false;
    std::optional<PowersChestCharacterModel> _newCharacter;
    bool _holdTimerRunning = false;
    float _holdTime = 0.f;
    float _holdInterval = 0.3f;
    CancellationSource _holdSource;

    // The scene, wired by the template.
    Handle<CharacterDiscoveryScreenView> _characterDiscoveryView;
    Handle<PowersChestClassicDiscoveryView> _classicDiscoveryView;
    Handle<Node> _popupContent;
    Handle<Image> _backgroundImage;
    Handle<Image> _backgroundReveal;
    Handle<CanvasGroup> _rushBackground;
    Handle<Image> _rushBackgroundImage;
    Handle<Image> _patternImage;
    Handle<Label> _titleText;
    Handle<Label> _legendaryTitleText;
    Handle<Node> _chestTitle;
    Handle<Label> _tapText;
    Handle<CanvasGroup> _tapToContinue;
    Handle<Animator> _chestAnimator;
    Handle<Node> _chestRoot;
    Handle<PowersChestView> _chestView;
    Handle<Node> _chestUiElements;
    Handle<PowersChestChipsView> _chipsView;
    Handle<PowersChestCounterView> _counterView;
    Handle<Node> _addCardParent;
    Handle<Node> _spiral;
    Handle<PowersChestLayoutController> _layoutController;
    Handle<CanvasGroup> _cardsContainer;
    Handle<Node> _revealLayer;
    Handle<CanvasGroup> _cursorCardGroup;
    Handle<RectTransform> _cursorCardInner;
    Handle<PowersChestCursorCardView> _cursorCard;
    Handle<RectTransform> _cardStartingRect;
    Handle<Image> _inputBlocker;
    /// Escape hurries the chest on and leaves it, but never opens it: opening is the main action.
    Handle<Kit::KeyShortcut> _escapeHurries;
    std::array<Color, 5> _backgroundColors{};
    std::array<Color, 4> _rushColors{};
    std::array<Color, 4> _rarityColors{};
    std::array<Handle<ParticleImage>, 4> _effects{};
};

} // namespace Corvel
