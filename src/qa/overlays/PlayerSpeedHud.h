#pragma once

#include "ui/texts/DebugTextPanel.h"

#include <string>

namespace Corvel {

/// A readout of the local player's speed model that testers can drag about: speed, cap, base, additive part and
/// multiplier. There is at most one, kept across scenes; the player-speed debugger shows and hides it.
class PlayerSpeedHud final : public DebugTextPanel {
public:
    static constexpr float REF_WIDTH = 1080.f;
    static constexpr float REF_HEIGHT = 1920.f;
    static constexpr float PANEL_WIDTH = 360.f;
    static constexpr float PANEL_PADDING = 24.f;
    static constexpr float FONT_SIZE = 28.f;

    static void Create();
    static bool Exists();
    static void Destroy();
    static Handle<PlayerSpeedHud> Instance();

    /// What the readout says now.
    static std::string DescribeLocalSpeed();

private:
    void OnWake() override;
    void OnDestroy() override;
    std::string Text() const override { return DescribeLocalSpeed(); }
};

} // namespace Corvel
