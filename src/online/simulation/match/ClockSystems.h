#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Starts the countdown.
class InitializeCountdownSystem final : public System {
public:
    void OnInit(Frame& frame) override;
};

/// Announces each second of the countdown, and starts the match clock after the last.
class CountdownSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Runs the match clock, and finishes the match when it runs out.
class CheckMatchTimeSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Stops the rules of play while the match is paused.
class PauseResumeSystem final : public System {
public:
    void OnMatchPaused(Frame& frame) override;
    void OnMatchResumed(Frame& frame) override;
};

/// Stops the rules of play and the bots for good.
class MatchEndSystem final : public System {
public:
    void OnMatchFinished(Frame& frame) override;
};

} // namespace Corvel::Simulation
