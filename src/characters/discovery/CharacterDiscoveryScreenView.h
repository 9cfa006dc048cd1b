#pragma once

#include "characters/widgets/CharacterColors.h"
#include "core/async/AsyncBehaviour.h"
#include "engine/canvas/Anchor.h"

#include <array>
#include <functional>

namespace Corvel {

class CanvasGroup;
class CharacterClassBadge;
class CharacterHeaderBackground;
class CharacterInfosCarousel;
class CharacterModel;
class CharacterPowerModel;
class CharacterRotator;
class Image;
class Label;
class ParticleImage;
class RectTransform;
namespace Gestures {
class SwipeDetector;
}
class UIButtonView;
class UIFadingAnimation;

/// The reveal of a character just won from a chest: it stands on a pedestal with its name, rarity and class, and
/// its powers can be browsed; then the player says whether to wear it. It lives inside the chest's popup.
class CharacterDiscoveryScreenView final : public AsyncBehaviour {
public:
    static constexpr float PowerTransitionDuration = 0.2f;
    static constexpr float PowerStackVerticalStep = 9.f;
    static constexpr float OpeningLaunchDelay = 3.2f;
    static constexpr float DiscoverTriggerDelay = 3.25f;
    static constexpr float FastForwardOpeningTimeScale = 2.f;
    static constexpr Color LockedTint = CharacterColors::Bytes(197, 204, 255);
    static constexpr std::string_view DiscoverTrigger = "Discover";
    static constexpr int PowerSlots = 4;
    /// Where the class badge rests, from the left edge, once it has slid in.
    static constexpr float ClassRestX = 225.f;
    static constexpr float ClassSlide = 150.f;

    using Answer = std::function<void(bool equip)>;

    static Ref<CharacterDiscoveryScreenView> Build(Node& parent);

    void Open(const Handle<CharacterModel>& discoveredCharacter, Answer onComplete, bool skipDelays);
    /// Only while the opening waits: as if that many seconds had passed, and twice as fast.
    void FastForwardOpening(float timelinePosition);

    void OnEquipPressed();
    void OnClosePressed();
    void OnPreviousPowerPressed();
    void OnNextPowerPressed();
    void JumpTo(int pressedPower);
    void OnPowerSwiped(LayoutAxis axis, bool towardLeft);

    bool IsAnimating() const { return _animating; }
    /// When the end of the opening starts, for that many powers.
    static float EndPhaseStart(int powers);

private:
    void OnEnable() override;
    void OnDisable() override;

    void LoadCharacter(const Handle<CharacterModel>& character);
    void RefreshPowerDescription(float alpha);
    void PrepareOpeningSequence();
    void ScheduleOpening(float launchDelay, float discoverDelay, float timeScale);
    void LaunchOpeningSequence(float timeScale);
    void EndOpening();
    void BumpSelectedPower(bool up);
    void UpdateActiveDotAndLabel();
    void LayOutStack(float seconds) const;
    void SendAnswer(bool equip);
    void OnClose();
    void OnQuitClicked() { OnEquipPressed(); }
    void OnDotPressed(int index) { JumpTo(index); }

    std::vector<Handle<CharacterPowerModel>> _powers;
    int _focusedPower = 0;
    bool _animating = false;
    Tween _openingLaunch;
    Tween _discoverTrigger;
    Answer _onComplete;

    Handle<Node> _content;
    std::vector<Handle<Node>> _inputBlockers;
    Handle<CharacterClassBadge> _classBadge;
    Handle<CharacterHeaderBackground> _characterNameBackground;
    Handle<CharacterInfosCarousel> _carousel;
    Handle<CharacterRotator> _characterRotator;
    Handle<Label> _characterRarityLabel;
    Handle<Label> _characterNameLabel;
    Handle<Label> _powerDescriptionLabel;
    Handle<Image> _pageBackground;
    Handle<Image> _pageBackgroundPattern;
    Handle<Image> _pageBackgroundHalo;
    Handle<UIFadingAnimation> _haloPulse;
    Handle<Image> _pageBackgroundDots;
    Handle<Image> _emissionCircle;
    Handle<Image> _activePowerDot;
    std::array<Handle<Image>, PowerSlots> _powerIcons;
    std::array<Handle<Image>, PowerSlots> _powerDots;
    std::array<Handle<UIButtonView>, PowerSlots> _dotsButtons;
    std::array<Handle<RectTransform>, PowerSlots> _powerStack;
    std::array<Handle<CanvasGroup>, PowerSlots> _powerIconGroups;
    std::array<Handle<RectTransform>, PowerSlots> _powerIconTransform;
    Handle<UIButtonView> _buttonPrevPower;
    Handle<UIButtonView> _buttonNextPower;
    Handle<UIButtonView> _quitButton;
    Handle<UIButtonView> _useButton;
    Handle<UIButtonView> _closeButton;
    Handle<RectTransform> _useButtonContainer;
    Handle<RectTransform> _powerStackContainer;
    /// The power cards, which come in with what they show.
    Handle<CanvasGroup> _powerStackGroup;
    Handle<CanvasGroup> _prismEffect;
    Handle<CanvasGroup> _pedestal;
    Handle<CanvasGroup> _pedestalShadow;
    Handle<CanvasGroup> _nameGroup;
    Handle<CanvasGroup> _classGroup;
    Handle<CanvasGroup> _rarityGroup;
    Handle<CanvasGroup> _newLabelGroup;
    Handle<CanvasGroup> _powerDotsGroup;
    Handle<CanvasGroup> _descriptionGroup;
    Handle<CanvasGroup> _exitButtonGroup;
    Handle<CanvasGroup> _useButtonGroup;
    Handle<Gestures::SwipeDetector> _powerSwipeDetector;
    std::vector<Handle<ParticleImage>> _idleVfx;
};

} // namespace Corvel
