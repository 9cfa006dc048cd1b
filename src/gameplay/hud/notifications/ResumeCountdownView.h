#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Label;

/// Counts the player back into a paused match: 3, 2, 1, in real time, while the match stands still.
class ResumeCountdownView final : public Component {
public:
    static constexpr int From = 3;

    static Ref<ResumeCountdownView> Build(Node& parent);

    /// Ends when the count is over; the digits are gone by then, also when it is cancelled.
    Task<> Play(CancellationToken token);
    bool IsPlaying() const;

private:
    void OnDisable() override { Clear(); }
    void Clear() const;

    Handle<Label> _digits;
};

} // namespace Corvel
