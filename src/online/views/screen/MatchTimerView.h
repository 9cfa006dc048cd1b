#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"

#include <string>

namespace Corvel {
class Label;
} // namespace Corvel

namespace Corvel::Online {

class LockstepMatchRunner;

/// The time left in the online match, as minutes and seconds, which ticks and turns red in its last ten seconds.
class MatchTimerView final : public Component {
public:
    static constexpr int LAST_SECONDS_TRESHOLD = 10;

    /// 65 is "01:05".
    static std::string Format(int seconds);

    /// The face shows only while the match's clock runs.
    MatchTimerView(Handle<Label> label, Handle<Node> face) : _label(std::move(label)), _face(std::move(face)) {}

    /// Off while the local player is dead.
    bool CanTick = true;

private:
    void OnUpdate() override;

    CachedService<LockstepMatchRunner> _runner;
    Handle<Label> _label;
    Handle<Node> _face;
    int _currentSeconds = -1;
};

} // namespace Corvel::Online
