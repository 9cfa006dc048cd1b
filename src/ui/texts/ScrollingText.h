#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class Label;

/// Runs a left-aligned label, followed by a copy of it, endlessly to the left. Clip its parent.
class ScrollingText final : public Component {
public:
    explicit ScrollingText(Handle<Label> text, float scrollSpeed = 10.f)
        : _text(std::move(text)), _scrollSpeed(scrollSpeed) {}

private:
    void OnStart() override;
    void OnUpdate() override;

    Handle<Label> _text;
    float _scrollSpeed;
    float _width = 0.f;
    float _position = 0.f;
};

} // namespace Corvel
