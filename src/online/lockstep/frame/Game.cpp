/*
 * Advances frames by one tick and turns verified ones into checksums and sealed snapshots, both
 * made from the same bytes, so a change to what a frame writes alters both.
 */
#include "online/lockstep/frame/Game.h"

namespace Corvel::Lockstep {
namespace {

Bytes BytesOf(const FrameBase& frame) {
    Require(frame.IsVerified(), "frame.IsVerified");
    ByteWriter writer;
    frame.Write(writer);
    return writer.Take();
}

} // namespace

void Game::StepVerified(FrameBase& frame, const TickInput& input) {
    Require(frame.IsVerified(), "A verified frame cannot follow a predicted one.");
    Step(frame, input, true);
}

void Game::StepPredicted(FrameBase& frame, const TickInput& input) {
    Step(frame, input, false);
}

void Game::Step(FrameBase& frame, const TickInput& input, bool isVerified) {
    // Number and flag change before Simulate because Emit reads both: the step from frame 0 raises
    // its events as tick 1.
    ++frame._state.Number;
    frame._isVerified = isVerified;
    frame._input = &input;
    Simulate(frame);
    // The frame only borrows the caller's input; a pointer kept past this call could dangle.
    frame._input = nullptr;
}

std::uint64_t Game::Checksum(const FrameBase& verified) {
    return HashBytes(BytesOf(verified));
}

Bytes Game::Save(const FrameBase& verified) {
    return Seal(BytesOf(verified));
}

void Game::Restore(FrameBase& frame, ByteView snapshot) {
    ByteReader reader(Unseal(snapshot));
    frame.Read(reader);
    reader.RequireEnd();
    // They tell of the frame that was just replaced.
    Context().Events.clear();
}

} // namespace Corvel::Lockstep
