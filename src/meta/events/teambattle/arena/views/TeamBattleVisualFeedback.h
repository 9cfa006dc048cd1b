#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Corvel {

class Label;

/// A text that rises and fades over the team arena's screen, and then goes: the "Kill!" of a kill.
class TeamBattleVisualFeedback final : public VandorBehaviour {
public:
    static constexpr float TargetY = 300.f;
    static constexpr float Seconds = 1.5f;

    static Ref<TeamBattleVisualFeedback> Build(Node& parent);

    Color TextColor = Colors::White;
    std::string PText;

private:
    void OnStart() override;

    Handle<Label> _text;
    Tween _moveSequence;
};

} // namespace Corvel
