/*
 * Carries out the match commands on a frame and converts them to and from bytes. Pause and resume
 * both hinge on the MatchPaused singleton, so repeating either one changes nothing and sends no
 * second event.
 */
#include "online/simulation/model/Commands.h"

#include "online/lockstep/core/Serialization.h"
#include "online/simulation/Frame.h"

namespace Corvel::Simulation {

void TogglePlayerGodModeCommand::Execute(Frame& frame) const {
    for (const Entity player : frame.Filter<PlayerLink>()) {
        if (frame.Get<PlayerLink>(player).PlayerRef.Index != Index) {
            continue;
        }
        // Remove tells whether the component was there, so one call both tests and clears it. The
        // next command for the same index switches it back on.
        if (frame.Remove<GodMode>(player)) {
            SimulationLog::Warning("God Mode disabled for player : {}", Index);
        } else {
            SimulationLog::Warning("God Mode enabled for player : {}", Index);
            frame.Set<GodMode>(player);
        }
    }
}

void CheatKillAllBotsCommand::Execute(Frame& frame) const {
    for (const Entity bot : frame.Filter<Bot>()) {
        frame.Raise(&System::OnSelfKillPlayer, bot);
    }
}

void CheatSetRespawnTimeCommand::Execute(Frame& frame) const {
    constexpr Fixed LongestDelay = 3600;
    // The lower bound matters because a CheatRespawnTime of zero means no override: a request for
    // 0 stores Tiny instead, and one for 9000 stores 3600.
    frame.GetOrAddSingleton<SimulationCheats>().CheatRespawnTime = Clamp(Seconds, Tiny, LongestDelay);
}

void PauseMatchCommand::Execute(Frame& frame) const {
    // Leaving early also preserves the tick at which the first pause began.
    if (frame.IsMatchFinished() || frame.ExistsAny<MatchPaused>()) {
        return;
    }
    frame.Create(MatchPaused{frame.Number()});
    frame.Emit(EventOnMatchPaused{});
    frame.Raise(&System::OnMatchPaused);
}

void ResumeMatchCommand::Execute(Frame& frame) const {
    // The order counts: once the match is finished, the singleton is not removed.
    if (!frame.IsMatchFinished() && frame.RemoveSingleton<MatchPaused>()) {
        frame.Emit(EventOnMatchResumed{});
        frame.Raise(&System::OnMatchResumed);
    }
}

Lockstep::Bytes EncodeCommand(const MatchCommand& command) {
    return Lockstep::ToBytes(command);
}

std::optional<MatchCommand> DecodeCommand(Lockstep::ByteView bytes) {
    return Lockstep::FromBytes<MatchCommand>(bytes);
}

} // namespace Corvel::Simulation
