#pragma once

#include "gameplay/bots/controllers/AbstractBotsController.h"

namespace Corvel {

/// More bots with every few games played or, for a new player, with the share of the first country that is filled.
class DefaultBotsController final : public AbstractBotsController {
public:
    /// By the games played.
    static int GetDefaultMaxBotCount();

    void DrawDebuggerMenu(FieldGroup& group) override;
    void UpdateValues() override;

private:
    std::string Title() const override { return "Default Bots Controller"; }
    int GetMaxBotCount() const override;
};

} // namespace Corvel
