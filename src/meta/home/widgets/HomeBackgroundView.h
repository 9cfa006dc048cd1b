#pragma once

#include "engine/canvas/RawImage.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"

#include <utility>

namespace Corvel {

/// Tiles a pattern over its rectangle, and lets it drift sideways.
class HomeBackgroundView final : public Component {
public:
    /// The speed is in tiles a second.
    HomeBackgroundView(Handle<RawImage> image, float tileSize, float scrollSpeed)
        : _image(std::move(image)), _tileSize(tileSize), _scrollSpeed(scrollSpeed) {}

private:
    void OnUpdate() override {
        const Vector2 tiles = _image->GetRect().Size() / _tileSize;
        _image->SetUvRect({Math::Repeat(Time::Now() * _scrollSpeed, 1.f), 0.f, tiles.x, tiles.y});
    }

    Handle<RawImage> _image;
    float _tileSize;
    float _scrollSpeed;
};

} // namespace Corvel
