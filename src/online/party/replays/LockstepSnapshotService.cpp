/*
 * Turns the verified frame of the running match into a snapshot file, and a snapshot from a file
 * or the clipboard into a new party match. Saving notes who plays which character, frees those
 * characters while the frame is serialized, and links them again before the file is written. Both
 * loading routes pass through ParseSnapshot, which refuses text without a readable frame, and then
 * StartGameFromSnapshot, which fills the properties for PartyModeState. The starts share one
 * cancellation source, so a newer start cancels the token of the one before.
 */
#include "online/party/replays/LockstepSnapshotService.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "flow/GameFlowController.h"
#include "flow/states/PartyModeState.h"
#include "online/lockstep/core/ByteStream.h"
#include "online/lockstep/core/Diagnostics.h"
#include "online/lockstep/frame/Game.h"
#include "online/lockstep/session/DefaultRunner.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/party/replays/VandorSnapshotFile.h"
#include "online/simulation/MatchGame.h"
#include "online/simulation/model/BotComponents.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/model/PlayerComponents.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/player/NakamaPlayerService.h"

#include <stdexcept>

namespace Corvel {

using namespace Simulation;
using Lockstep::Entity;

namespace {

constexpr int SectionOrder = 2;

/// The human characters that someone plays.
template <class F>
void ForEachLinkedHuman(const Frame& frame, F&& visit) {
    for (const Entity player : frame.Filter<PlayerLink>(Without<Bot>{})) {
        // A character keeps its PlayerLink component while nobody plays it, so the reference
        // inside decides, not the component.
        if (frame.Get<PlayerLink>(player).PlayerRef) {
            visit(player);
        }
    }
}

} // namespace

void LockstepSnapshotService::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Snapshots", SectionOrder);
}

void LockstepSnapshotService::OnDispose() {
    VandorDebugger::TryRemove(this);
    // There is no source until the first start. Cancelling it signals a state switch that is still
    // under way.
    if (_cts) {
        _cts->Cancel();
    }
}

std::filesystem::path LockstepSnapshotService::SnapshotsFolder() {
    return Paths::DataDirectory() / "Snapshots";
}

std::filesystem::path LockstepSnapshotService::SnapshotPath(std::string_view name) const {
    std::string file(name.empty() ? std::string_view(_fileName) : name);
    // Names are typed in the debug menu or come with a request; none may lead out of the folder.
    if (!Paths::IsPlainFileName(file)) {
        file = DefaultFileName;
    }
    // A plain name such as "boss" gives Snapshots/boss.snapshot.json, and a refused one
    // Snapshots/snapshot_1.snapshot.json. The current name itself is not changed.
    return SnapshotsFolder() / (file + Extension);
}

void LockstepSnapshotService::SaveSnapshot() {
    SaveSnapshot(_fileName);
}

void LockstepSnapshotService::SaveSnapshot(std::string_view name) {
    const Lockstep::SessionRunner* runner = Lockstep::DefaultRunner::Get();
    if (!runner) {
        VandorLogger::LogWarning("Cannot save snapshot: No active Lockstep game");
        return;
    }
    Frame* frame = MatchGame::VerifiedFrame(*runner);
    if (!frame) {
        VandorLogger::LogWarning("Cannot save snapshot: No verified frame available");
        return;
    }
    // The players are linked again by the time this returns, so a failing file write below cannot
    // leave the running match without them.
    const VandorSnapshotFile snapshot = CreateSnapshot(*frame, frame->Context().Session.PlayerCount);
    const auto path = SnapshotPath(name);
    Files::CreateDirectories(SnapshotsFolder());
    Files::Replace(path, JsonSerializer::Serialize(snapshot, {.Indented = true}));
    VandorLogger::Log("Snapshot saved to: " + path.string());
}

VandorSnapshotFile LockstepSnapshotService::CreateSnapshot(Frame& frame, int playerCount) {
    // The slot and the player list are both read from the live links, so they must be taken before
    // the characters are freed; afterwards ForEachLinkedHuman would pass over them.
    const int localSlot = FindLocalPlayerSlot(frame);
    const auto infos = CollectPlayerInfo(frame);
    // Whoever resumes the snapshot takes a freed character over; the match that runs keeps its players.
    SnapshotUtils::DisconnectAllHumanPlayers(frame);
    // The save has to stand between freeing and linking, so that the stored frame holds free
    // characters. The constructor takes its own copy of the player list, because the linking below
    // still needs it.
    VandorSnapshotFile snapshot(Lockstep::Game::Save(frame), frame.Number(), frame.Context().Session, frame.Config(),
                                playerCount, infos, localSlot);
    ReconnectPlayersAfterSave(frame, infos);
    return snapshot;
}

int LockstepSnapshotService::FindLocalPlayerSlot(const Frame& frame) {
    int slot = -1;
    ForEachLinkedHuman(frame, [&](Entity player) {
        // The visit cannot be broken off early, so the test for a negative slot keeps the first
        // local player found: with local slots 2 and 3 visited in that order, the result is 2.
        // With no local player it stays -1, which GetLocalPlayerInfo reads as none.
        if (slot < 0 && EntityHelpers::IsLocalPlayer(frame, player)) {
            slot = frame.Get<PlayerLink>(player).PlayerRef.Index;
        }
    });
    return slot;
}

std::vector<SnapshotPlayerInfo> LockstepSnapshotService::CollectPlayerInfo(const Frame& frame) {
    std::vector<SnapshotPlayerInfo> infos;
    ForEachLinkedHuman(frame, [&](Entity player) {
        // The entity index is kept next to the slot because the slot alone would not tell which
        // character to give back.
        infos.push_back({frame.Get<PlayerLink>(player).PlayerRef.Index, static_cast<std::int32_t>(player.Index)});
    });
    return infos;
}

void LockstepSnapshotService::ReconnectPlayersAfterSave(Frame& frame, const std::vector<SnapshotPlayerInfo>& infos) {
    for (const SnapshotPlayerInfo& info : infos) {
        for (const Entity player : frame.Filter<PlayerLink>(Without<Bot>{})) {
            // The index was stored as a signed number for the file; casting it back restores the
            // same unsigned value. An entry that matches no character is passed over.
            if (player.Index == static_cast<std::uint32_t>(info.EntityIndex)) {
                EntityHelpers::AssignSlot(frame, player, {info.PlayerSlot});
                // The search ends at the match, so the filter is not walked any further after
                // AssignSlot has worked on the frame.
                break;
            }
        }
    }
}

VandorSnapshotFile LockstepSnapshotService::ReadSnapshotFile(std::string_view name) const {
    const auto path = SnapshotPath(name);
    const auto text = Files::ReadIfExists(path);
    if (!text) {
        throw FileError("Snapshot file not found: " + path.string());
    }
    // The path only names the source in error messages; the text has already been read.
    return ParseSnapshot(*text, path.string());
}

VandorSnapshotFile LockstepSnapshotService::ReadSnapshotFromClipboard() {
    return ParseSnapshot(Clipboard::Text(), "Clipboard");
}

VandorSnapshotFile LockstepSnapshotService::ParseSnapshot(std::string_view text, const std::string& source) {
    const auto snapshot = JsonSerializer::TryDeserialize<VandorSnapshotFile>(text);
    if (!snapshot) {
        throw std::logic_error("Failed to deserialize snapshot file: " + source);
    }
    // None stands for absent or empty text and also for text that does not decode to bytes, so all
    // of these end in the same error.
    const auto frame = snapshot->FrameData();
    if (!frame) {
        throw std::logic_error("Snapshot file contains no frame data: " + source);
    }
    try {
        // A frame damaged in storage is refused here, before a match is set up around it.
        static_cast<void>(Lockstep::Unseal(*frame));
    } catch (const Lockstep::SimulationError&) {
        // The kit's own error is replaced by the one used for unreadable JSON, so a caller sees
        // the same message for both.
        throw std::logic_error("Failed to deserialize snapshot file: " + source);
    }
    return *snapshot;
}

CancellationToken LockstepSnapshotService::RestartStart() {
    if (_cts) {
        // The older start must be cancelled before the source is replaced, since the assignment
        // below drops the service's only hold on it.
        _cts->Cancel();
    }
    // The new source is linked to the service's lifetime, so its token fires on a newer start or
    // at the end of the service, whichever comes first.
    _cts = CancellationSource::Linked({LifetimeToken()});
    return _cts->Token();
}

Task<> LockstepSnapshotService::StartFromSnapshotInBuffer() {
    std::optional<VandorSnapshotFile> snapshot;
    try {
        snapshot = ReadSnapshotFromClipboard();
    } catch (const std::exception& error) {
        VandorLogger::LogError(std::string("Failed to load snapshot from clipboard: ") + error.what());
        co_return;
    }
    // The clipboard has no file name, so none is passed and SnapshotName becomes empty.
    co_await StartGameFromSnapshot(std::move(*snapshot), std::nullopt);
}

Task<> LockstepSnapshotService::StartFromSnapshotFileAsync() {
    std::optional<VandorSnapshotFile> snapshot;
    try {
        // Reading comes before RestartStart, so a snapshot that fails to load leaves an earlier
        // start running.
        snapshot = ReadSnapshotFile(_fileName);
    } catch (const std::exception& error) {
        VandorLogger::LogError("Failed to load snapshot '" + _fileName + "': " + error.what());
        co_return;
    }
    co_await StartGameFromSnapshot(std::move(*snapshot), _fileName);
}

Task<> LockstepSnapshotService::StartGameFromSnapshot(VandorSnapshotFile snapshot,
                                                      std::optional<std::string> fileName) {
    // The token is taken before the configuration is checked, so even a snapshot refused just
    // below has already cancelled the earlier start.
    const CancellationToken token = RestartStart();
    auto config = snapshot.GetRuntimeConfig();
    // This covers a configuration that was never stored as well as one that does not decode.
    if (!config) {
        VandorLogger::LogError("Snapshot has no stored RuntimeConfig and cannot be loaded.");
        co_return;
    }
    auto properties = std::make_shared<PartyModeProperties>();
    properties->RuntimeConfig = std::move(*config);
    // The nickname and the skin come from whoever starts the match now, not from the snapshot.
    // Either service may be absent, and the property then keeps its default.
    if (const auto players = ServiceController::TryGet<NakamaPlayerService>()) {
        properties->RuntimePlayer.PlayerNickname = players->GetPlayerData().DisplayName.value_or("");
    }
    if (const auto skins = ServiceController::TryGet<SkinController>(); skins && skins->GetCurrentSkin()) {
        properties->RuntimePlayer.SkinId = skins->GetCurrentSkin()->Id();
    }
    properties->SnapshotName = fileName.value_or("");
    properties->Mode = SimulationPlayMode::FromSnapshot;
    // The snapshot is moved away here, so anything needed from it has to be read above this line.
    properties->SnapshotFile = std::make_shared<const VandorSnapshotFile>(std::move(snapshot));
    if (const auto flow = ServiceController::TryGet<GameFlowController>()) {
        co_await flow->GameFsm().SwitchToStateAsync<PartyModeState>(std::move(properties), token);
    }
}

void LockstepSnapshotService::DrawDebuggerMenu(FieldGroup& group) {
    group.StringField("Snapshot Name", _fileName);
    group.ButtonField("Save Snapshot", [this] { SaveSnapshot(); });
    group.ButtonField("Start Game From Snapshot In Buffer", [this] { StartFromSnapshotInBuffer().Forget(); });
    group.ButtonField("Start Game From Snapshot File", [this] { StartFromSnapshotFileAsync().Forget(); });
}

} // namespace Corvel
