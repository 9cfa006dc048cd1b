#pragma once

#include "characters/widgets/CharacterColors.h"
#include "core/async/AsyncBehaviour.h"

namespace Corvel {

class CanvasGroup;
class CharacterModel;
class CharacterPowerModel;
class Image;
class Label;

/// One power of a character on its info screen: icon, name, the value that upgrades improve, a gauge of its ranks
/// with the next rank's value in a bubble, and a description that a tap opens.
class CharacterPowerGauge final : public AsyncBehaviour {
public:
    enum class GaugeState : std::int32_t { Locked = 0, Unlockable = 1, Upgradable = 2, Maxed = 3 };

    static constexpr float UnlockAnimationDuration = 0.25f;
    static constexpr float RankUpAnimDuration = 0.3f;
    static constexpr float SegmentHighlightMargin = 36.f;
    static constexpr Color UnlockableLabelTint = CharacterColors::Bytes(120, 255, 45);
    static constexpr Color UnlockableIconTint = CharacterColors::Bytes(120, 255, 45, 0.5f);
    static constexpr Color LockedLabelTint = CharacterColors::Bytes(197, 204, 255);
    static constexpr Color LockedIconTint = CharacterColors::Bytes(5, 31, 146, 0.75f);
    /// The size of the unit after a value.
    static constexpr int ParameterUiSize = 30;

    static Ref<CharacterPowerGauge> Build(Node& parent);

    void Setup(const Handle<CharacterModel>& character, const Handle<CharacterPowerModel>& power, int evolutionLevel,
               bool canAffordUpgrade, const Handle<CharacterPowerModel>& previousPower);
    void HandlePlayerLevelUp(const Handle<CharacterModel>& character, bool canAffordUpgrade,
                             const Handle<CharacterPowerModel>& previousPower);
    /// Closes the description.
    void OnScreenTouched();

    GaugeState State() const { return _state; }
    int RanksAmount() const;

    // Layout along the gauge, for n segments.
    float SegmentWidth() const;
    float SegmentCenter(int segment) const;
    float ReachedFillWidth(int rank) const;
    float NextRankFillWidth(int rank) const;

    float _gaugeFillMax = 288.f;
    float _highlightLeftMargin = 6.f;
    float _powerNameY = 30.f;
    float _gaugeFillAdjust = 1.f;

private:
    void OnWake() override;
    void OnDispose() override;

    void OnPowerPressed();
    bool IsUnlockable(const Handle<CharacterPowerModel>& previousPower) const;
    std::string LevelText() const;
    std::string ValueAt(int rank) const;
    void SetWidth(const Handle<Image>& fill, float width) const;
    void SetHighlightSprite(int rank) const;
    void SetupSeparators(int segments);
    void ShowIdentity();
    void ShowUnlockable();
    void ShowLocked();
    void ShowRanks(bool canAffordUpgrade);
    /// The next rank's value bubble and the segment highlight, over the segment after `rank`.
    void PlaceNextRankMarkers(int rank, bool maxed);
    void PulsePropertyLabel(const std::string& text);
    void PlayLockOpening(bool canAffordUpgrade);
    void PlayMaxedOut(int rank);
    void UpdateHighlight(int rank, bool withEmissions, bool canAffordUpgrade);
    /// Bursts the highlight's copies while the bubble and the highlight move on to `center`.
    void PlayRankEmissions(float center, float nextWidth);
    void PlaceRankEmissionsOnHighlight();
    void PlayUnlockFlight(bool canAffordUpgrade);
    void RevealGauge(bool canAffordUpgrade);
    /// The icon's rings grow and fade one after another.
    void BurstIconEmissions();
    void SetNameY(float y) const;

    Handle<CharacterPowerModel> _power;
    Handle<CharacterModel> _character;
    int _evolutionLevel = 0;
    GaugeState _state = GaugeState::Locked;
    std::vector<Handle<Node>> _separators;
    bool _visibleDescription = false;

    Handle<Image> _powerIcon;
    Handle<Image> _powerIconTint;
    Handle<Node> _upgradeArrow;
    Handle<Image> _lockImage;
    Handle<Image> _evolveGlow;
    Handle<Image> _segmentHighlight;
    Handle<Image> _gaugeFillUnlocked;
    Handle<Image> _gaugeFillUnlockable;
    Handle<Label> _powerName;
    Handle<Label> _maxLabel;
    Handle<Label> _propertyLabel;
    Handle<Label> _descriptionLabel;
    Handle<Node> _button;
    Handle<Node> _iconGroup;
    std::vector<Handle<Image>> _iconEmissions;
    std::vector<Handle<Image>> _rankEmissions;
    Handle<Node> _gaugeObject;
    Handle<Node> _segmentBubble;
    Handle<Label> _segmentBubbleLabel;
    Handle<Node> _separatorsContainer;
    Handle<CanvasGroup> _iconInfos;
    Handle<CanvasGroup> _segmentBubbleGroup;
    Handle<CanvasGroup> _descriptionBubble;
    Handle<CanvasGroup> _starsEmissions;
    Handle<Node> _powersGroupCenter;
};

} // namespace Corvel
