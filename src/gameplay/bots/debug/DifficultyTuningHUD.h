#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class Label;
class Node;

/// A panel over the game with the tuning of the current level. It can be dragged.
class DifficultyTuningHUD final : public Component {
public:
    static Ref<DifficultyTuningHUD> Build(Node& parent);

    static std::string Describe();

private:
    void OnEnable() override { RefreshText(); }
    void OnUpdate() override;
    void RefreshText() const;

    Handle<Label> _textDisplay;
};

} // namespace Corvel
