#pragma once

#include "core/assets/AssetLease.h"
#include "engine/async/Cancellation.h"
#include "ui/framework/UIScreenView.h"

#include <array>

namespace Corvel {

class CanvasGroup;
class FontsizeSynchronizer;
class Image;
class Label;
class RawImage;
class SkinViewConfig;
class UIButtonView;
class UIFadingAnimation;

struct CharacterPowersTutorialScreenViewData : ScreenData {
    /// Called when the player confirms.
    Action ValidationCallback;
};

/// Shown once, before the first match with a power character: how the power gauge fills, and that a double tap
/// fires the power. Its one button starts the match.
class CharacterPowersTutorialScreenView final : public UIScreenViewWith<CharacterPowersTutorialScreenViewData> {
public:
    static constexpr std::string_view AlreadySeenFlag = "cp_tuto_screen";
    static constexpr float ApparitionDelay = 0.15f;
    /// Where the thunderbolts end on a 4:3 screen; on 16:9 and taller they end in place.
    static constexpr float WideScreenBoltShift = 160.f;

    static Ref<CharacterPowersTutorialScreenView> Build(Node& parent);

    /// Whether the screen is due before this match.
    static bool ShouldAppear();
    static void SetSeenFlagTrue();
    /// Opens the screen; `validationCallback` runs when the player confirms.
    static void Open(const CancellationToken& token, const Action& validationCallback);
    /// The thunderbolts' resting place for a screen of that height over width.
    static Vector2 BoltsPosition(float ratio);

    void OnValidatePressed();

private:
    void OnWake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDispose() override;

    Task<> LoadZoneAppearance();
    void LaunchApparitionSequence();
    void LaunchExplanation1IdleAnimation();
    void LaunchExplanation2IdleAnimation();
    void HandleApparitionComplete();
    void ReleaseSkinAssetsHandle();

    std::string _defaultExplanation1Key = "CharacterPowers/cp_tutorial_point_1";
    AssetLease<SkinViewConfig> _skinAssetsHandle;
    Tween _apparition;

    Handle<RawImage> _fakeZone;
    Handle<Image> _fakeZoneShadow;
    Handle<Image> _backgroundTopGlow;
    Handle<Image> _gaugeFill1;
    Handle<Image> _gaugeIconTint1;
    Handle<Node> _arrow;
    Handle<Image> _arrowImage;
    Handle<Image> _gaugeFill2;
    Handle<Image> _gaugeIconTint2;
    Handle<Image> _gaugeGlow;
    Handle<Node> _gauge2Transform;
    std::array<Handle<Image>, 2> _doubleTapFx;
    std::array<Handle<Image>, 2> _titleThunderbolts;
    std::array<Handle<UIFadingAnimation>, 2> _thunderboltsIdle;
    Handle<Node> _electricityFx;
    Handle<FontsizeSynchronizer> _fontsizeSynchronizer;
    Handle<Label> _titleTopLabel;
    Handle<Label> _titleBottomLabel;
    Handle<Label> _explanation1Label;
    Handle<Label> _explanation2Label;
    Handle<CanvasGroup> _explanation1IlluGroup;
    Handle<CanvasGroup> _explanation2IlluGroup;
    Handle<CanvasGroup> _explanation1LabelGroup;
    Handle<CanvasGroup> _explanation2LabelGroup;
    Handle<CanvasGroup> _buttonGroup;
    Handle<UIButtonView> _validateButton;
    Handle<Node> _defaultExplanation1;
};

} // namespace Corvel
