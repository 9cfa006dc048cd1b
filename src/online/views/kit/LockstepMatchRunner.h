#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "online/lockstep/session/SessionRunner.h"

#include <memory>

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

namespace Corvel::Online {

/// The online match of the scene: it keeps the lockstep session, advances it on the game's clock, and is the
/// session that the tools find while it runs.
class LockstepMatchRunner final : public AsyncBehaviour, public IService {
public:
    void OnServiceInitialize() override {}

    /// Starts a session, with the given local player. Throws when the configuration cannot be played.
    void Start(Lockstep::SessionArguments arguments, Lockstep::Bytes localPlayer);
    /// Leaves the match for good; the last frames stay readable until the runner goes.
    void Shutdown();

    /// None before `Start`.
    Lockstep::SessionRunner* Runner() const { return _runner.get(); }
    /// Where events go; it exists before the session, so that views can subscribe early.
    Lockstep::EventDispatcher& Events() const { return *_events; }
    const Simulation::Frame* VerifiedFrame() const;
    const Simulation::Frame* PredictedFrame() const;
    const Simulation::Frame* PredictedPreviousFrame() const;

    /// Runs the session by this frame, unless its updates are off. The views' updater calls it first thing each frame.
    /// A match on this machine follows the game's clock, so that a pause holds it; an online one keeps real time
    /// with the relay, so that a dropped connection is noticed whatever holds the game.
    void Advance();
    /// Runs the session by this much whether or not its updates are on: a fast-forward.
    void Step(float deltaSeconds);
    /// Off, the game's clock no longer moves the session.
    bool IsUpdating() const { return _isUpdating; }
    void SetUpdating(bool updating) { _isUpdating = updating; }

private:
    void OnDestroy() override;

    std::shared_ptr<Lockstep::EventDispatcher> _events = std::make_shared<Lockstep::EventDispatcher>();
    std::unique_ptr<Lockstep::SessionRunner> _runner;
    bool _isUpdating = true;
};

} // namespace Corvel::Online
