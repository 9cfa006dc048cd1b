#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "engine/async/Task.h"

#include <filesystem>
#include <string>

namespace Corvel {

struct VandorReplayFile;

/// Keeps whole online matches for testers: the party-mode state writes the record of a recorded match here as it
/// ends, and plays one back on request. Its debug section "Replays" turns recording on and names the file.
class LockstepReplayService final : public AsyncService, public IDebuggable {
public:
    static constexpr const char* Extension = ".json";
    static constexpr const char* DefaultFileName = "Replay";

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// Whether matches are recorded and their replays written.
    bool SaveReplay = false;

    static std::filesystem::path ReplaysFolder();
    /// The file of the current name; a name that is no plain file name falls back to the default.
    std::filesystem::path ReplayPath() const;
    const std::string& FileName() const { return _fileName; }
    void SetFileName(std::string name) { _fileName = std::move(name); }

    /// Throws when there is no replay of the current name, or when it does not parse.
    VandorReplayFile ReadReplayFile() const;
    void WriteReplayFile(const VandorReplayFile& file);
    void ShareLastReplay() const;
    /// Plays the replay of the current name back as a party match.
    Task<> PlayReplayAsync();

private:
    void OnDispose() override;

    std::string _fileName = DefaultFileName;
};

} // namespace Corvel
