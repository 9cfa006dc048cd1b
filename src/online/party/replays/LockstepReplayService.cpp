/*
 * Keeps a recorded match as a JSON file in the data directory and turns such a file back into a
 * party match. Writing, reading, sharing and playing all resolve their file through ReplayPath, so
 * they agree on the one that the current name selects. Playback reads the whole file first, then
 * hands it to PartyModeState inside the properties of a state switch.
 */
#include "online/party/replays/LockstepReplayService.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ShareSheet.h"
#include "flow/GameFlowController.h"
#include "flow/states/PartyModeState.h"
#include "online/party/replays/VandorReplayFile.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "social/session/NakamaService.h"

#include <stdexcept>

namespace Corvel {
namespace {

constexpr int SectionOrder = 1;

} // namespace

void LockstepReplayService::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Replays", SectionOrder);
    // A desktop build runs in no store's sandbox, so a debug build or an authorised device records.
    SaveReplay = NakamaService::IsDebugBuild() || Sdk::DravelManager::GetDebuggerAuthorization();
}

void LockstepReplayService::OnDispose() {
    // The menu's buttons capture this service by its bare pointer, so its section must be gone
    // before the service is.
    VandorDebugger::TryRemove(this);
}

std::filesystem::path LockstepReplayService::ReplaysFolder() {
    return Paths::DataDirectory() / "Replays";
}

std::filesystem::path LockstepReplayService::ReplayPath() const {
    // The name is typed in the debug menu; it must not lead out of the folder.
    const std::string& name = Paths::IsPlainFileName(_fileName) ? _fileName : std::string(DefaultFileName);
    // The extension is appended to whichever name was chosen, so the default gives
    // Replays/Replay.json.
    return ReplaysFolder() / (name + Extension);
}

VandorReplayFile LockstepReplayService::ReadReplayFile() const {
    const auto path = ReplayPath();
    const auto text = Files::ReadIfExists(path);
    if (!text) {
        throw std::logic_error("Unable to load replay file: " + path.string() + ".");
    }
    return JsonSerializer::Deserialize<VandorReplayFile>(*text);
}

void LockstepReplayService::WriteReplayFile(const VandorReplayFile& file) {
    // The folder may not exist until the first replay is written, so it is made before the file.
    Files::CreateDirectories(ReplaysFolder());
    Files::Replace(ReplayPath(), JsonSerializer::Serialize(file));
    VandorDebugger::TryRefresh(this);
}

void LockstepReplayService::ShareLastReplay() const {
    const auto path = ReplayPath();
    if (!Files::Exists(path)) {
        VandorLogger::LogWarning("There is no replay to share at " + path.string() + ".");
        return;
    }
    // The desktop's share sheet takes text: the file's place, from where it can be picked up.
    ShareSheet::Share("Replay", "Replay", path.string());
}

Task<> LockstepReplayService::PlayReplayAsync() {
    auto properties = std::make_shared<PartyModeProperties>();
    properties->Mode = SimulationPlayMode::Replay;
    // The menu button starts this task without awaiting it, so a missing or unreadable file is
    // reported here in the log, and the current game state is left alone.
    try {
        // The record inside is still encoded at this point; Record() decodes it.
        properties->ReplayFile = std::make_shared<const VandorReplayFile>(ReadReplayFile());
    } catch (const std::exception& error) {
        VandorLogger::LogError(std::string("Failed to load replay file: ") + error.what());
        co_return;
    }
    // Without a flow controller there is nothing to switch, and the request ends quietly.
    if (const auto flow = ServiceController::TryGet<GameFlowController>()) {
        co_await flow->GameFsm().SwitchToStateAsync<PartyModeState>(std::move(properties), LifetimeToken());
    }
}

void LockstepReplayService::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("Save Replay", SaveReplay);
    group.StringField("Replay File Name", _fileName);
    group.ButtonField("Share Last Replay", [this] { ShareLastReplay(); });
    group.ButtonField("Play Replay", [this] { PlayReplayAsync().Forget(); });
}

} // namespace Corvel
