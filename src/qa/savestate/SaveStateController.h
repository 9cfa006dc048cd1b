#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/debugger/IDebuggable.h"
#include "qa/savestate/SaveStateDelegateProvider.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Corvel {

/// Lets testers and automated play swap the player's progression for a named test progression and back. The first
/// swap away from the player's own keeps a backup of it, which going back to `DefaultProgress` writes back. It only
/// changes stored values; a soft restart then lets every feature read them. Nothing is swapped while the player is
/// signed in to the cloud save.
class SaveStateController final : public AsyncBehaviour, public IDebuggable {
public:
    static constexpr std::string_view EnabledKey = "SaveState_Enabled";
    static constexpr std::string_view CurrentKey = "SaveState_Current";
    static constexpr std::string_view DefaultProgressionKey = "SaveState_DefaultProgression";

    using Backup = std::map<std::string, SaveStateMap, std::less<>>;

    explicit SaveStateController(SaveStateDelegateProvider provider = SaveStateDelegateProvider::Shipped());

    /// The one that the preloader made.
    static Handle<SaveStateController> Find();

    static bool SaveStateEnabled();
    static void SetSaveStateEnabled(bool enabled);
    static SaveStateIds CurrentSaveState();
    static void SetCurrentSaveState(SaveStateIds state);
    /// Empty when there is none, or when it cannot be read.
    static Backup DefaultProgressionSaveState();
    static void SetDefaultProgressionSaveState(const Backup& backup);
    /// The name of a delegate in the backup.
    static std::string GetDelegateKey(const ISaveStateDelegate& saveStateDelegate);

    /// Makes the delegates once, while the tool is enabled.
    void Initialize();
    /// Backs the player's own progression up when it is current, records the new state and writes it; no restart.
    void ApplySaveState(SaveStateIds newSaveState);
    /// For automated play: true when its progression is stored and the restart has begun.
    bool ApplyAutoRunSessionAndRestart();
    /// What is stored now counts as the player's own progression.
    void SetCurrentStateAsDefault();

    const SaveStateDelegateProvider& Provider() const { return _delegateProvider; }
    void DrawDebuggerMenu(FieldGroup& group) override;

private:
    void OnWake() override;
    void OnStart() override;
    /// Each delegate stops listening to the save.
    void OnDispose() override;

    /// What each domain stores now, to come back to when the player's own progression is chosen again.
    Backup BackUpOwnProgression() const;
    void RestoreOwnProgression(const Backup& backup);
    Task<> AddToDebugMenu();
    static bool IsLoggedIn();
    static void RestartFromMenu();

    SaveStateDelegateProvider _delegateProvider;
    bool _initialized = false;
    /// What the menu's switch last said, for its two guarded buttons.
    bool _menuEnabled = false;
    SaveStateIds _selected = SaveStateIds::DefaultProgress;
};

} // namespace Corvel
