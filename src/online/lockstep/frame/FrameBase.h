#pragma once

#include "online/lockstep/frame/FrameContext.h"
#include "online/lockstep/frame/TickInput.h"
#include "online/lockstep/math/RandomStream.h"

#include <array>

namespace Corvel::Lockstep {

/// One bit for each system of a schedule.
using SystemBits = std::array<std::uint64_t, 2>;

/// An event for early feedback, raised from predicted frames. Every other event comes once, from its verified frame.
template <class T>
concept PredictedEvent = requires(const T& event) {
    { event.Identity() } -> std::same_as<std::uint64_t>;
};

/// The state of a match at one tick, as far as the kit knows it. A game derives its own frame from this.
class FrameBase {
public:
    FrameBase(const FrameBase&) = delete;
    virtual ~FrameBase() = default;

    int Number() const { return _state.Number; }
    /// True when the frame was simulated from confirmed input, and so is the same on every client.
    bool IsVerified() const { return _isVerified; }
    bool IsPredicted() const { return !_isVerified; }
    int UpdateRate() const { return _context->Session.UpdateFPS; }
    Fixed DeltaTime() const { return _deltaTime; }
    const FrameContext& Context() const { return *_context; }
    RandomStream& Rng() { return _state.Rng; }
    SystemBits& DisabledSystems() { return _state.DisabledSystems; }
    const SystemBits& DisabledSystems() const { return _state.DisabledSystems; }

    /// The input of the tick being simulated; empty between ticks.
    const TickInput& CurrentInput() const;

    /// At least one tick.
    int SecondsToTicks(Fixed seconds) const;
    /// Always true on a verified frame, which must not depend on what a client looks at.
    bool InPredictionArea(FixedVector2 position) const;

    template <class T>
    void Emit(T event) {
        std::optional<std::uint64_t> identity;
        if constexpr (PredictedEvent<T>) {
            identity = event.Identity();
        }
        if (identity.has_value() == IsPredicted()) {
            _context->Events.push_back({typeid(T), std::make_shared<T>(std::move(event)), Number(), identity});
        }
    }

    /// Becomes a copy of another frame of the same game.
    virtual void CopyFrom(const FrameBase& other) = 0;
    virtual void Write(ByteWriter& writer) const;
    virtual void Read(ByteReader& reader);

protected:
    FrameBase(FrameContext& context, std::int32_t seed);
    FrameBase& operator=(const FrameBase&) = default;

private:
    friend class Game;

    struct SharedState {
        int Number = 0;
        RandomStream Rng;
        SystemBits DisabledSystems{};
    };

    FrameContext* _context;
    Fixed _deltaTime;
    SharedState _state;
    bool _isVerified = true;
    const TickInput* _input = nullptr;
};

} // namespace Corvel::Lockstep
