/*
 * Holds what a game's frame inherits: tick timing, the current input and the snapshot of the
 * shared state.
 */
#include "online/lockstep/frame/FrameBase.h"

#include "online/lockstep/core/Serialization.h"

namespace Corvel::Lockstep {

FrameBase::FrameBase(FrameContext& context, std::int32_t seed)
    : _context(&context), _deltaTime(Fixed(1) / context.Session.UpdateFPS), _state{.Rng = RandomStream::Seeded(seed)} {}

const TickInput& FrameBase::CurrentInput() const {
    static const TickInput none;
    return _input ? *_input : none;
}

int FrameBase::SecondsToTicks(Fixed seconds) const {
    // Rounds down, then lifts zero to one: at 60 ticks a second, 1.5 seconds give 90 and 0.01
    // seconds give 1.
    return std::max(1, FixedMath::FloorToInt(seconds * UpdateRate()));
}

bool FrameBase::InPredictionArea(FixedVector2 position) const {
    const auto& area = _context->Area;
    return _isVerified || !area || DistanceSquared(area->Center, position) <= FixedMath::Square(area->Radius);
}

void FrameBase::Write(ByteWriter& writer) const {
    Serialize(writer, _state);
}

void FrameBase::Read(ByteReader& reader) {
    constexpr int MaxNumber = 1 << 24;
    Deserialize(reader, _state);
    Require(_state.Number >= 0 && _state.Number <= MaxNumber, "The data holds an impossible frame number.");
    // The flag is not in the data. Game::Save accepts verified frames only, so a frame read back
    // counts as verified.
    _isVerified = true;
}

} // namespace Corvel::Lockstep
