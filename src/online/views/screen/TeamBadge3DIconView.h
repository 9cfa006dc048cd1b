#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Corvel {
class Image;
class ParticleImage;
} // namespace Corvel

namespace Corvel::Online {

/// The winning team's emblem at the end of a team battle: it grows while it spins about its upright, lands with a
/// burst of its team's paint between two turning fans of rays, and then sways gently until the results come.
class TeamBadge3DIconView final : public Component {
public:
    /// One team's look of the badge.
    struct Visuals {
        std::string TeamSprite;
        Color GlowColor = Colors::White;
        Color PaintParticlesColor = Colors::White;
    };

    struct Parts {
        Handle<Node> Content;
        Handle<Node> SpinRoot;
        Handle<Image> TeamImage;
        Handle<Image> GlowImage;
        Handle<Image> RaysImage;
        Handle<Image> RaysImage2;
        Handle<ParticleImage> Particles;
        Handle<ParticleImage> Impact;
        Visuals Blue;
        Visuals Red;
    };

    static constexpr float IntroDurationSeconds = 1.f;
    static constexpr int SpinCount = 2;
    static constexpr float OvershootScale = 1.5f;
    static constexpr float HoldSeconds = 0.1f;
    static constexpr float SettleSeconds = 0.25f;
    static constexpr float ImpactDelaySeconds = 1.f;
    static constexpr float EffectsSeconds = 3.f;
    static constexpr float GlowAlpha = 0.75f;

    explicit TeamBadge3DIconView(Parts parts) : _parts(std::move(parts)) {}

    void SetTeam(bool isBlue, bool isFlipped);
    void PlayIntro(bool isWinner);
    void HideImmediate();
    void StopAnimations();
    void PlayEffects();
    void PlayIdle();
    void ResetEffects();

    /// When the badge has landed, from the start of its intro.
    static constexpr float IntroLandSeconds() { return IntroDurationSeconds; }
    bool IsFlipped() const { return _isFlipped; }
    bool IsIdling() const { return _idle.IsActive(); }
    const std::string& ShownSprite() const { return _shownSprite; }
    const Parts& GetParts() const { return _parts; }

private:
    void OnWake() override;
    void OnDisable() override;

    Parts _parts;
    Tween _intro;
    Tween _effects;
    Tween _idle;
    Tween _raysSpin;
    Tween _raysSpin2;
    Vector3 _baseScale{1.f};
    Vector3 _contentBasePosition{};
    bool _isFlipped = false;
    std::string _shownSprite;
};

} // namespace Corvel::Online
