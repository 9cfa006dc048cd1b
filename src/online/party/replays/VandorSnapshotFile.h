#pragma once

#include "online/lockstep/core/DataBlob.h"
#include "online/lockstep/frame/SessionConfig.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// A human player of a saved match: the slot that played it and the character it played.
struct SnapshotPlayerInfo {
    std::int32_t PlayerSlot = -1;
    std::int32_t EntityIndex = 0;
    CORVEL_FIELDS(PlayerSlot, EntityIndex)

    friend bool operator==(const SnapshotPlayerInfo&, const SnapshotPlayerInfo&) = default;
};

/// The verified frame of a running match with all it takes to start a new local match from exactly there.
struct VandorSnapshotFile {
    /// The frame, as the kit saves it; none when there is none.
    std::optional<std::string> FrameDataBase64;
    std::int32_t Tick = 0;
    std::optional<std::string> SessionConfigJson;
    std::int32_t PlayerCount = 0;
    std::vector<SnapshotPlayerInfo> PlayerInfos;
    std::int32_t LocalPlayerSlot = -1;
    std::optional<Lockstep::DataBlob> RuntimeConfigData;
    CORVEL_FIELDS(FrameDataBase64, Tick, SessionConfigJson, PlayerCount, PlayerInfos, LocalPlayerSlot,
                  RuntimeConfigData)

    VandorSnapshotFile() = default;
    VandorSnapshotFile(const std::optional<Lockstep::Bytes>& frameData, std::int32_t tick,
                       const std::optional<Lockstep::SessionConfig>& sessionConfig,
                       const std::optional<Simulation::RuntimeConfig>& runtimeConfig, std::int32_t playerCount,
                       std::vector<SnapshotPlayerInfo> playerInfos, std::int32_t localPlayerSlot = -1);

    /// Empty text reads as none.
    std::optional<Lockstep::Bytes> FrameData() const;
    void SetFrameData(const std::optional<Lockstep::Bytes>& frameData);

    std::optional<SnapshotPlayerInfo> GetLocalPlayerInfo() const;
    std::optional<Simulation::RuntimeConfig> GetRuntimeConfig() const;
    /// None when absent; throws `JsonError` for text that is not a session configuration.
    std::optional<Lockstep::SessionConfig> GetSessionConfig() const;
};

} // namespace Corvel
