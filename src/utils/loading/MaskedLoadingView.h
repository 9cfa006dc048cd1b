#pragma once

#include "engine/math/Color.h"
#include "utils/loading/LoadingViewBase.h"

#include <optional>
#include <string>

namespace Corvel {

class Sprite;
class MaskedCurtain;

/// A curtain of colour that closes around a turning hole in the shape of a sprite.
class MaskedLoadingView final : public LoadingViewBase {
public:
    /// In radians, of the open and of the closed hole.
    float RotationStart = 0.f;
    float RotationEnd = 6.18f;

    MaskedLoadingView() : LoadingViewBase({0.6f, Ease::Linear}, {0.6f, Ease::Linear}) {}

    /// Without a mask the hole is round.
    static Ref<MaskedLoadingView> Build(Node& parent, std::string name, Ref<Sprite> mask, Color color);

    // With `forOnce`, only until the next hide has ended.
    void SetMask(Ref<Sprite> mask, bool forOnce);
    void SetMaskColor(Color color, bool forOnce);

private:
    void ApplyCoverage(float coverage) override;
    void OnHide() override;

    Handle<MaskedCurtain> _image;
    std::optional<Ref<Sprite>> _spriteToRestore;
    std::optional<Color> _colorToRestore;
};

} // namespace Corvel
