/*
 * Carries a replay record between the kit's binary encoding and the blob kept in the JSON file.
 * Record() throws on damaged data, while GetRecordedRuntimeConfig builds on it and turns a
 * simulation error into a log entry and an empty result.
 */
#include "online/party/replays/VandorReplayFile.h"

#include "core/logging/VandorLogger.h"

namespace Corvel {

VandorReplayFile::VandorReplayFile(const Lockstep::ReplayRecord& record)
    : LockstepReplay(Lockstep::DataBlob::FromBytes(record.Encode())) {}

std::optional<Lockstep::ReplayRecord> VandorReplayFile::Record() const {
    if (!LockstepReplay) {
        return std::nullopt;
    }
    const auto bytes = LockstepReplay->ToBytes();
    Lockstep::Require(bytes.has_value(), "The replay is not Base64.");
    return Lockstep::ReplayRecord::Decode(*bytes);
}

std::optional<Simulation::RuntimeConfig> VandorReplayFile::GetRecordedRuntimeConfig() const {
    try {
        const auto record = Record();
        // A record without configuration bytes counts as having none and is not logged, unlike
        // bytes that are present but do not decode.
        if (!record || record->RuntimeConfig.empty()) {
            return std::nullopt;
        }
        auto config = Simulation::RuntimeConfig::Decode(record->RuntimeConfig);
        if (!config) {
            VandorLogger::LogError("Failed to deserialize the recorded RuntimeConfig: the configuration is malformed.");
        }
        return config;
    } catch (const Lockstep::SimulationError& error) {
        VandorLogger::LogError(std::string("Failed to deserialize the recorded RuntimeConfig: ") + error.what());
        return std::nullopt;
    }
}

} // namespace Corvel
