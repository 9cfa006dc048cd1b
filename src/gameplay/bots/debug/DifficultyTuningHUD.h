#pragma once

#include "ui/texts/DebugTextPanel.h"

#include <string>

namespace Corvel {

/// A panel over the game with the tuning of the current level.
class DifficultyTuningHUD final : public DebugTextPanel {
public:
    static Ref<DifficultyTuningHUD> Build(Node& parent);

    static std::string Describe();

private:
    std::string Text() const override { return Describe(); }
};

} // namespace Corvel
