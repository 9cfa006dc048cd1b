#pragma once

#include "engine/tween/TweenTrack.h"
#include "engine/tween/TweenValue.h"

#include <optional>

namespace Corvel {

/// Takes one value from its start to its end.
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(TweenProperty property, TweenValue end, float seconds, TweenBlend blend);

    void StartFrom(TweenValue start);
    void MakeRelative() { _relative = true; }

private:
    void Begin() override;
    void Show(double time, bool innerCalls) override;
    Vector4 ValueAt(float share) const;

    TweenProperty _property;
    std::optional<Vector4> _start;
    Vector4 _end;
    TweenBlend _blend;
    bool _relative = false;
};

} // namespace Corvel
