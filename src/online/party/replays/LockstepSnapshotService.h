#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

namespace Simulation {
class Frame;
}

struct SnapshotPlayerInfo;
struct VandorSnapshotFile;

/// Saves the verified frame of a running online match, and starts a new local match from such a save, for testers who
/// want to come back to one moment again and again. Its debug section is "Snapshots".
class LockstepSnapshotService final : public AsyncService, public IDebuggable {
public:
    static constexpr const char* Extension = ".snapshot.json";
    static constexpr const char* DefaultFileName = "snapshot_1";

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    static std::filesystem::path SnapshotsFolder();
    /// An empty name is the current one; a name that is no plain file name falls back to the default.
    std::filesystem::path SnapshotPath(std::string_view name = {}) const;
    const std::string& FileName() const { return _fileName; }
    void SetFileName(std::string name) { _fileName = std::move(name); }

    /// Writes nothing, with a warning, when no match runs or none of its frames is verified yet.
    void SaveSnapshot();
    void SaveSnapshot(std::string_view name);
    /// The snapshot of a frame, which leaves the frame as it was.
    static VandorSnapshotFile CreateSnapshot(Simulation::Frame& frame, int playerCount);

    /// Throw when there is no such file, or it holds no snapshot with a frame.
    VandorSnapshotFile ReadSnapshotFile(std::string_view name) const;
    static VandorSnapshotFile ReadSnapshotFromClipboard();
    static VandorSnapshotFile ParseSnapshot(std::string_view text, const std::string& source);

    Task<> StartFromSnapshotInBuffer();
    /// Plays on from the snapshot as a local party match; `fileName` names it for the messages.
    Task<> StartGameFromSnapshot(VandorSnapshotFile snapshot, std::optional<std::string> fileName);

private:
    void OnDispose() override;
    static std::vector<SnapshotPlayerInfo> CollectPlayerInfo(const Simulation::Frame& frame);
    static int FindLocalPlayerSlot(const Simulation::Frame& frame);
    static void ReconnectPlayersAfterSave(Simulation::Frame& frame, const std::vector<SnapshotPlayerInfo>& infos);
    Task<> StartFromSnapshotFileAsync();
    CancellationToken RestartStart();

    std::string _fileName = DefaultFileName;
    std::optional<CancellationSource> _cts;
};

} // namespace Corvel
