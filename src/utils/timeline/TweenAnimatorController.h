#pragma once

#include "utils/timeline/TweenAnimation.h"
#include "utils/timeline/ValueTweens.h"

#include <string>
#include <vector>

namespace Corvel {

/// Switches between named timelines, each kept on a child node of that name.
class TweenAnimatorController final : public Component {
public:
    TweenAnimation& AddAnimation(std::string name);
    /// A loop of one second through the frames, on this node's sprite renderer.
    TweenAnimation& AddNewSpriteSheetAnimation(std::string name, std::vector<FrameData> frames);
    /// Played each time this component is enabled.
    void SetDefaultAnimation(Handle<TweenAnimation> animation) { _defaultAnimation = std::move(animation); }

    /// Stops the others. The timeline that is current already is restarted only by force.
    void Play(std::string_view animationName, bool forcePlay = false);

private:
    void OnEnable() override;

    Handle<TweenAnimation> _defaultAnimation;
    std::vector<Handle<TweenAnimation>> _animations;
    std::string _currentAnimationName;
};

} // namespace Corvel
