#pragma once

#include "online/lockstep/session/SessionRunner.h"
#include "online/simulation/MatchContext.h"

namespace Corvel::Simulation {

class Frame;
class SimulationAssets;

/// The online match as a game of the lockstep kit.
class MatchGame final : public Lockstep::Game {
public:
    /// Takes what it needs of the assets now. Throws for a configuration that cannot be played.
    MatchGame(const Lockstep::SessionConfig& session, RuntimeConfig config, const SimulationAssets& assets);

    /// The arguments of a local session of this match; add a link, a replay or a snapshot for the other kinds.
    static Lockstep::SessionArguments Arguments(const RuntimeConfig& config,
                                                std::shared_ptr<const SimulationAssets> assets);

    /// The frames of a runner that plays a match; none until it has started.
    static Frame* VerifiedFrame(const Lockstep::SessionRunner& runner);
    static const Frame* PredictedFrame(const Lockstep::SessionRunner& runner);
    static const Frame* PredictedPreviousFrame(const Lockstep::SessionRunner& runner);

    MatchContext& Context() override { return _match; }
    std::unique_ptr<Lockstep::FrameBase> CreateFrame() override;
    void Initialize(Lockstep::FrameBase& frame) override;

private:
    void Simulate(Lockstep::FrameBase& frame) override;

    MatchContext _match;
};

} // namespace Corvel::Simulation
