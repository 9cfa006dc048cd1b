#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Image;
class RectTransform;
struct TeamBadgeItems;

/// A team's animated badge: it flies to its place spinning, lands with a glow and rays, and then floats.
class TeamBadgeView final : public AsyncBehaviour {
public:
    static Ref<TeamBadgeView> Build(Node& parent, float size);

    /// Empty, and logged, when the team model has no badge of that colour.
    const TeamBadgeItems* Initialize(bool isBlue, bool isOur);
    void Show(const Handle<RectTransform>& origin, const Handle<RectTransform>& target, int doRotateCount,
              float animationDuration, float startDelay, float effectsDuration, Action onComplete = {});
    void ShowImmediate(const Handle<RectTransform>& target, int doRotateCount);
    void BasicShow(const Handle<RectTransform>& target);
    void Hide();
    void PlayAllEffects(float hideAfter);
    void FlipTeamIcon(bool isFlipped) const;
    void CompleteAnimations();

private:
    void OnWake() override;
    void StartIdle(bool isOur);
    void StopAll();
    void MoveTo(const Handle<RectTransform>& target) const;

    Handle<Node> _content;
    Handle<Image> _teamImage;
    Handle<Image> _glow;
    Handle<Image> _rays;
    Handle<Image> _raysBack;
    bool _isOur = false;
    Tween _idle;
    Tween _intro;
    Tween _effects;
};

} // namespace Corvel
