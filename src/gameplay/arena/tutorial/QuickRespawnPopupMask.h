#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

class Image;
class MaskedCurtain;

/// The cover of a quick respawn.
class QuickRespawnPopupMask final : public AsyncBehaviour {
public:
    /// A closing hole, a sweep like a clock's hand, or a rising blind.
    enum class MaskType { MaterialMask = 0, Radial = 1, Vertical = 2 };

    static constexpr float DefaultTransitionDuration = 0.6f;

    static Ref<QuickRespawnPopupMask> Build(Node& parent);

    void SetMaskType(MaskType maskType);
    /// From 0, uncovered, to 1.
    void SetValue(float value);

    /// Each stops the other.
    Task<> ShowAsync(float duration = DefaultTransitionDuration);
    Task<> HideAsync(float duration = DefaultTransitionDuration);

private:
    Task<> AnimateValueAsync(float from, float to, float duration);

    Handle<MaskedCurtain> _curtain;
    Handle<Image> _fill;
    float _value = 0.f;
};

} // namespace Corvel
