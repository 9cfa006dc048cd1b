#pragma once

#include "gameplay/bots/controllers/AbstractBotsController.h"

namespace Corvel {

/// As many bots as the adaptive density gives on the arena.
class AdaptiveBotsController final : public AbstractBotsController {
public:
    void Activate() override;
    void UpdateValues() override;

private:
    std::string Title() const override { return "Adaptive Bots Controller"; }
    int GetMaxBotCount() const override { return _maxBotCount; }
    void OnPlaygroundRegenerated() override;

    int _maxBotCount = 0;
};

} // namespace Corvel
