#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class RectTransform;

/// The mascot, hopping on the spot in real time. Its hop starts afresh each time that it is shown.
class HoppingMascot final : public Component {
public:
    static Ref<HoppingMascot> Build(Node& parent, float size);

private:
    void OnEnable() override { _seconds = 0.f; }
    void OnUpdate() override;

    Handle<RectTransform> _body;
    Handle<Node> _shadow;
    float _seconds = 0.f;
};

/// A row of paint drops that swell one after another: the sign that the game is still at work.
class PaintDots final : public Component {
public:
    static Ref<PaintDots> Build(Node& parent);

private:
    void OnEnable() override { _seconds = 0.f; }
    void OnUpdate() override;

    float _seconds = 0.f;
};

} // namespace Corvel
