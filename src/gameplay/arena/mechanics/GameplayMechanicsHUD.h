#pragma once

#include "ui/texts/DebugTextPanel.h"

#include <string>

namespace Corvel {

/// A debug panel that counts the pads on the arena against the plan.
class GameplayMechanicsHUD final : public DebugTextPanel {
public:
    static Ref<GameplayMechanicsHUD> Build(Node& parent);

    static std::string Describe();

private:
    std::string Text() const override { return Describe(); }
};

} // namespace Corvel
