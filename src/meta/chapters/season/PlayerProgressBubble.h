#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Corvel {

class Image;
class Label;
class RectTransform;
class UIFloatingAnimation;

/// The bubble over the player's node: the level, the season currency toward the next and a gauge of it.
class PlayerProgressBubble final : public Component {
public:
    static constexpr std::string_view ProgressFormat = "{0}<size=80%>/</size>{1}";

    /// Without a gauge, it shows the points alone and no level line: the stadium's bubble.
    static Ref<PlayerProgressBubble> Build(Node& parent, bool withGauge);

    void Setup(Vector2 position, int levelIdx, int points, int threshold);
    void SetHidden();

private:
    Handle<RectTransform> _transform;
    Handle<Image> _gauge;
    Handle<Label> _levelLabel;
    Handle<Label> _progressLabel;
    Handle<UIFloatingAnimation> _idleAnim;
};

} // namespace Corvel
