#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Color.h"

namespace Corvel {

class Image;
class ParticleImage;
class SkinView;

/// Plays the named moves of a pedestal, as an animator's triggers would: "Open", "Evolve", "Change", "Discover" on the
/// pedestal, "Emit" on its clouds.
class CharacterPedestalAnimator final : public Component {
public:
    Handle<Node> Body;
    Handle<ParticleImage> Clouds;

    void SetTrigger(std::string_view trigger);
};

/// Gives a classic skin, which has no moves of its own, a gentle sway while it stands on a pedestal.
class LegacySkinAnimator final : public Component {
public:
    float Degrees = 6.f;
    float Seconds = 1.6f;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// One place of the carousel: a skin holder on a cylinder, between two lights, with clouds and trails.
class CharacterPedestal final : public AsyncBehaviour {
public:
    static constexpr std::string_view EmitTrigger = "Emit";

    /// `height` is about that of the character that stands on it.
    static Ref<CharacterPedestal> Build(Node& parent, std::string name, float height);

    void RunIdleLights(bool running);
    void EmitClouds();
    void PlayTrails(const Color& color);
    void PlayIntro();

    bool _runIdleOnEnable = true;
    Handle<Node> skinHolder;
    Handle<Image> cylinder;
    Handle<Image> backLight;
    Handle<Image> frontLight;
    Handle<CharacterPedestalAnimator> cloudsFX;
    Handle<CharacterPedestalAnimator> pedestalAnimator;
    Handle<ParticleImage> trailFx;
    Handle<LegacySkinAnimator> legacySkinAnimator;
    /// The skin that stands here now.
    Handle<SkinView> skinAnimationListener;

private:
    void OnEnable() override;
    void OnDestroy() override;

    Tween _idle;
    Tween _intro;
    Vector3 _skinAnimatorScaleInit{1.f};
};

} // namespace Corvel
