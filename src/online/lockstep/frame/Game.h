#pragma once

#include "online/lockstep/frame/FrameBase.h"

namespace Corvel::Lockstep {

/// The rules of one match: makes frames and advances them. A game outlives its frames.
class Game {
public:
    virtual ~Game() = default;

    virtual FrameContext& Context() = 0;
    /// An empty frame, to be initialised or copied into.
    virtual std::unique_ptr<FrameBase> CreateFrame() = 0;
    /// Makes the frame the match's first. Call it once, also before restoring a snapshot.
    virtual void Initialize(FrameBase& frame) = 0;

    /// Each tick must be verified exactly once and in order, since a verified tick may change state outside the frame.
    void StepVerified(FrameBase& frame, const TickInput& input);
    void StepPredicted(FrameBase& frame, const TickInput& input);

    static std::uint64_t Checksum(const FrameBase& verified);
    static Bytes Save(const FrameBase& verified);
    /// Throws a SimulationError for a damaged snapshot; neither the frame nor the game may be used after that.
    void Restore(FrameBase& frame, ByteView snapshot);

protected:
    virtual void Simulate(FrameBase& frame) = 0;

private:
    void Step(FrameBase& frame, const TickInput& input, bool isVerified);
};

} // namespace Corvel::Lockstep
