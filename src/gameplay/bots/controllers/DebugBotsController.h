#pragma once

#include "gameplay/bots/controllers/AbstractBotsController.h"
#include "gameplay/bots/profiles/BotCategory.h"

#include <vector>

namespace Corvel {

/// As many bots as the debug menu says, with profiles picked there.
class DebugBotsController final : public AbstractBotsController {
public:
    int MaxBotCount = 0;

    void DrawDebuggerMenu(FieldGroup& group) override;
    void Deactivate() override;

private:
    std::string Title() const override { return "Debug Bots Controller"; }
    int GetMaxBotCount() const override { return MaxBotCount; }

    void ReloadZone() const;
    void AddProfile();
    void PublishProfiles();

    std::vector<BotCategory> _botProfiles;
    BotCategory _profileToAdd = BotCategory::Default;
};

} // namespace Corvel
