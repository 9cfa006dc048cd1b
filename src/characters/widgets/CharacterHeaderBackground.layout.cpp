/*
 * Builds the header as a rounded plate with a gradient, a clipped group of three effects and a
 * white overlay, and supplies the table of colour ramps. Build wires every handle before it calls
 * SetAnimation, which uses the gradient and the three effect groups without checking them. The
 * header starts as the still ramp of the first table entry, with no effect shown.
 */
#include "characters/widgets/CharacterHeaderBackground.h"

#include "engine/scene/Template.h"
#include "ui/animations/ColorAnimations.h"
#include "ui/effects/UIWaveDeform.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"

namespace Corvel {

using namespace Kit;

namespace {

using Type = CharacterHeaderBackground::BackgroundType;

// Two keys at the ends make a plain ramp. The scale and the empty override root keep their
// defaults, so the shipped entries all use the generic plate.
CharacterHeaderBackground::BackgroundConfig Ramp(Type type, std::uint32_t from, std::uint32_t to, std::uint32_t waves) {
    return {.Type = type,
            .Gradient = {{0.f, Color::Hex(from)}, {1.f, Color::Hex(to)}},
            .WavesColor = Color::Hex(waves, 0.35f)};
}

constexpr float SpiralDegreesPerSecond = 20.f;
constexpr float SparkleSize = 46.f;

} // namespace

std::vector<CharacterHeaderBackground::BackgroundConfig> CharacterHeaderBackground::ShippedBackgrounds() {
    auto chapter = Ramp(Type::Chapter1, 0xFF7AC2, 0x9B6BFF, 0xFFFFFF);
    // Keys at 0.2 and 0.8 leave flat colour at both ends, which TryMakeLoopKeys carries into the
    // loop as plateaus.
    chapter.Gradient.SetColorKeys({{0.2f, Color::Hex(0xFF7AC2)}, {0.8f, Color::Hex(0x9B6BFF)}});
    chapter.LoopDuration = 4.f;
    return {Ramp(Type::CommonGradient, 0x5CC8F2, 0x2268C9, 0xFFFFFF),
            Ramp(Type::RareGradient, 0x6EE08A, 0x2B9A43, 0xFFFFFF),
            Ramp(Type::EpicGradient, 0xB48CFF, 0x6A3FD0, 0xFFFFFF),
            Ramp(Type::LegendaryGradient, 0xFFE27A, 0xD88A0B, 0xFFF5C0),
            Ramp(Type::UpgradeableFilter, 0x6EE08A, 0x2B9A43, 0xFFFFFF),
            Ramp(Type::LevelFilter, 0x5CC8F2, 0x2268C9, 0xFFFFFF),
            Ramp(Type::VisionClass, 0x2FD6B8, 0x159C87, 0xFFFFFF),
            Ramp(Type::PaintClass, 0xFF7AC2, 0xCC4590, 0xFFFFFF),
            Ramp(Type::ShieldClass, 0x3E9BFF, 0x2268C9, 0xFFFFFF),
            Ramp(Type::SpeedClass, 0x9B6BFF, 0x6A3FD0, 0xFFFFFF),
            Ramp(Type::Deals, 0xFFC233, 0xD88A0B, 0xFFFFFF),
            Ramp(Type::Legacy, 0xA9B2CE, 0x747E9F, 0xFFFFFF),
            Ramp(Type::Classic, 0x7C88B5, 0x39426F, 0xFFFFFF),
            chapter};
}

Ref<CharacterHeaderBackground> CharacterHeaderBackground::Build(Node& parent, Vector2 size) {
    Draft root(parent, "HeaderBackground");
    Place(*root).Size(size.x, size.y);
    auto& header = root->Add<CharacterHeaderBackground>();
    header._backgrounds = ShippedBackgrounds();
    // Half the height rounds the ends fully, and the effects are clipped to the same radius so
    // that they stay within the plate.
    const float radius = size.y * 0.5f;

    const auto plate = Box(root, Colors::White, radius).Fill().Named("Generic");
    header._genericBackground = plate;
    header._backgroundGradient = plate.Add<CharacterHeaderGradient>();

    const auto effects = Group(root, "Effects").Fill().Clip(radius);
    const auto waves = Box(effects, Colors::White, 0.f).Dock(Anchor::Bottom, size.y * 0.42f).Named("Waves");
    auto& wave = waves.Add<UIWaveDeform>();
    wave.Strength = 0.06f;
    wave.Frequency = 2.f;
    wave.Speed = 0.35f;
    header._waveImage = waves;
    // One node serves twice: SetBackground tints it as the wave image, and SetAnimation switches
    // it on and off.
    header._fxWavesGroup = waves;

    const auto sparkles = Group(effects, "Sparkles").Fill();
    // Positions are fractions of the header's size from its centre. In a 400 by 100 header the
    // first sparkle sits at -152, 22.
    const Vector2 sparkleAt[] = {{-0.38f, 0.22f}, {-0.16f, -0.2f}, {0.18f, 0.24f}, {0.4f, -0.16f}};
    for (int i = 0; i < 4; ++i) {
        const auto sparkle = Icon(sparkles, "particles/spark", SparkleSize)
                                 .On(Anchor::Center, sparkleAt[i].x * size.x, sparkleAt[i].y * size.y)
                                 .Tint(Colors::White.WithAlpha(0.2f));
        auto& pulse = sparkle.Add<UIFadingAnimation>();
        pulse.Alpha = 0.9f;
        pulse.Duration = 0.7f;
        // Starts at 0, 0.3, 0.6 and 0.9 seconds keep the sparkles from pulsing together.
        pulse.InitialDelay = 0.3f * static_cast<float>(i);
    }
    header._fxSparklesGroup = sparkles;

    const auto spiral =
        Icon(effects, "particles/rays", size.x * 1.2f).On(Anchor::Center).Tint(Colors::White.WithAlpha(0.18f));
    spiral.Add<RotateView>(SpiralDegreesPerSecond);
    header._fxSpiralGroup = spiral;

    header._whiteOverlay = Box(root, Colors::White.WithAlpha(0.6f), radius).Fill().Named("WhiteOverlay").Hidden();
    // Without a source ramp ApplyLinearGradient would return early and leave the gradient unset.
    header._sourceGradient = header._backgrounds.front().Gradient;
    header.SetAnimation(AnimationType::None);
    return root.Wake(header);
}

} // namespace Corvel
