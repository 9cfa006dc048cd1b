/*
 * Converts between the values of a saved match and the forms its JSON file keeps: the frame as
 * Base64, the session as JSON text, and the runtime configuration as a packed blob. The
 * constructor encodes them once, and the getters decode again on each call.
 */
#include "online/party/replays/VandorSnapshotFile.h"

#include "engine/data/JsonSerializer.h"
#include "online/party/replays/VandorRuntimeConfigCodec.h"

#include <algorithm>

namespace Corvel {

VandorSnapshotFile::VandorSnapshotFile(const std::optional<Lockstep::Bytes>& frameData, std::int32_t tick,
                                       const std::optional<Lockstep::SessionConfig>& sessionConfig,
                                       const std::optional<Simulation::RuntimeConfig>& runtimeConfig,
                                       std::int32_t playerCount, std::vector<SnapshotPlayerInfo> playerInfos,
                                       std::int32_t localPlayerSlot)
    : Tick(tick),
      PlayerCount(playerCount),
      PlayerInfos(std::move(playerInfos)),
      LocalPlayerSlot(localPlayerSlot),
      RuntimeConfigData(VandorRuntimeConfigCodec::Encode(runtimeConfig)) {
    SetFrameData(frameData);
    if (sessionConfig) {
        // The session is kept as a string inside the file's own JSON, so a mistake in it surfaces
        // in GetSessionConfig and not when the file is parsed.
        SessionConfigJson = JsonSerializer::Serialize(*sessionConfig);
    }
}

std::optional<Lockstep::Bytes> VandorSnapshotFile::FrameData() const {
    if (!FrameDataBase64 || FrameDataBase64->empty()) {
        return std::nullopt;
    }
    return Lockstep::DataBlob{*FrameDataBase64}.ToBytes();
}

void VandorSnapshotFile::SetFrameData(const std::optional<Lockstep::Bytes>& frameData) {
    // Passing none clears a frame that was set before.
    FrameDataBase64 = frameData ? std::optional(Lockstep::DataBlob::FromBytes(*frameData).Base64) : std::nullopt;
}

std::optional<SnapshotPlayerInfo> VandorSnapshotFile::GetLocalPlayerInfo() const {
    // Without this test, a slot of -1 would match an entry that still has its default slot.
    if (LocalPlayerSlot < 0) {
        return std::nullopt;
    }
    const auto found = std::ranges::find(PlayerInfos, LocalPlayerSlot, &SnapshotPlayerInfo::PlayerSlot);
    // A local slot of 2 with entries for slots 0 and 1 only gives none.
    return found == PlayerInfos.end() ? std::nullopt : std::optional(*found);
}

std::optional<Simulation::RuntimeConfig> VandorSnapshotFile::GetRuntimeConfig() const {
    return VandorRuntimeConfigCodec::Decode(RuntimeConfigData);
}

std::optional<Lockstep::SessionConfig> VandorSnapshotFile::GetSessionConfig() const {
    if (!SessionConfigJson || SessionConfigJson->empty()) {
        return std::nullopt;
    }
    return JsonSerializer::Deserialize<Lockstep::SessionConfig>(*SessionConfigJson);
}

} // namespace Corvel
