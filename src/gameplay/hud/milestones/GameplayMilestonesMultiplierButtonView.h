#pragma once

#include "engine/object/Event.h"
#include "ui/kit/Kit.h"

namespace Corvel {

/// Offers to multiply the prizes for a video.
// TODO(gameplay/hud): everything but what the level end calls
class GameplayMilestonesMultiplierButtonView final : public Component {
public:
    static Ref<GameplayMilestonesMultiplierButtonView> Build(Node& parent) {
        auto button = Kit::TextButton(parent, "Multiply", "LevelEnd/Multiply", Kit::Tones::Reward).WithIcon("video");
        return button.Add<GameplayMilestonesMultiplierButtonView>();
    }

    Event<> Click;
};

} // namespace Corvel
