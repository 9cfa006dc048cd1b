#pragma once

#include "core/async/AsyncBehaviour.h"

#include <vector>

namespace Corvel {

/// Now and then shows one set of nodes in place of another, as eyes do.
class BlinkController final : public AsyncBehaviour {
public:
    std::vector<Handle<Node>> Neutral;
    std::vector<Handle<Node>> Blink;
    float BlinkDuration = 1.f;
    /// The most is twice this.
    float MinTimeBetweenBlinks = 2.f;

private:
    void OnEnable() override;
    void OnDisable() override { ClearMainTokenSource(); }
    Task<> BlinkRoutine(CancellationToken token);
    void ShowBlink(bool isBlinking) const;
};

} // namespace Corvel
