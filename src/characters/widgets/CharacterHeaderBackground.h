#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "characters/widgets/CharacterHeaderGradient.h"
#include "core/async/AsyncBehaviour.h"

#include <optional>

namespace Corvel {

class Image;

/// The animated gradient behind name headers and section headers, chosen from configured backgrounds and animations.
class CharacterHeaderBackground final : public AsyncBehaviour {
public:
    enum class BackgroundType : std::int32_t {
        CommonGradient = 0,
        RareGradient = 1,
        EpicGradient = 2,
        LegendaryGradient = 3,
        UpgradeableFilter = 4,
        LevelFilter = 5,
        VisionClass = 6,
        PaintClass = 7,
        ShieldClass = 8,
        SpeedClass = 9,
        Deals = 10,
        Legacy = 11,
        Classic = 12,
        Chapter1 = 13
    };
    enum class AnimationType : std::int32_t { None = 0, Waves = 1, Sparkles = 2, Spiral = 3, MovingGradient = 4 };

    struct BackgroundConfig {
        BackgroundType Type = BackgroundType::CommonGradient;
        /// Shown in place of the generic background.
        Handle<Node> OverrideRoot;
        Gradient Gradient;
        Color WavesColor = Colors::White;
        float GradationScale = 1.f;
        float LoopDuration = 6.f;
    };

    static constexpr float DefaultLoopDuration = 6.f;
    static constexpr float MinRampLength = 0.001f;

    /// The header of a name, `size` wide and high.
    static Ref<CharacterHeaderBackground> Build(Node& parent, Vector2 size);
    /// The backgrounds of the character screens.
    static std::vector<BackgroundConfig> ShippedBackgrounds();

    /// The background and the animation of a name header of that rarity, set together.
    void SetRarity(CharacterRarityType rarity);
    void SetBackground(BackgroundType type);
    void SetAnimation(AnimationType type);
    void SetWhiteOverlayVisible(bool visible);

    /// The six keys that make a ramp loop: false when the source has fewer than two colours.
    static bool TryMakeLoopKeys(const Gradient& source, std::vector<GradientColorKey>& keys);

    std::vector<BackgroundConfig> _backgrounds;

private:
    void ApplyLinearGradient();
    bool TrySetupMovingLoop();

    Handle<Node> _genericBackground;
    Handle<CharacterHeaderGradient> _backgroundGradient;
    Handle<Node> _fxWavesGroup;
    Handle<Node> _fxSparklesGroup;
    Handle<Node> _fxSpiralGroup;
    Handle<Image> _whiteOverlay;
    Handle<Image> _waveImage;
    std::optional<Gradient> _sourceGradient;
    Tween _gradientOffsetAnim;
    float _gradationScale = 1.f;
    float _loopDuration = DefaultLoopDuration;
};

} // namespace Corvel
