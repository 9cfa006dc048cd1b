/*
 * Swaps stored progression through a list of delegates and remembers in VandorStorage which state
 * is current. ApplySaveState is the centre: it may write a backup, records the new state, then
 * either restores that backup or has the delegates apply a test state. The debugger menu and the
 * automated entry point both go through it and reload the game afterwards. Initialize has to run
 * first, because the configured delegates do nothing until it has. The enabled flag, the current
 * state and the backup live in storage, so they survive the reload.
 */
#include "qa/savestate/SaveStateController.h"

#include "cloudsave/DataSavingController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/async/Waits.h"
#include "engine/data/FormatText.h"
#include "engine/data/Json.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "flow/GameReloader.h"
#include "sdk/QuorvinTallixBehaviour.h"

namespace Corvel {
namespace {

// The key comes before the operation in the message, so ("apply", "CurrencySaveStateDelegate")
// logs "[SaveState] CurrencySaveStateDelegate apply failed: ...".
void LogDelegateFailure(std::string_view what, std::string_view key, const std::exception& failure) {
    VandorLogger::LogError(FormatText("[SaveState] {0} {1} failed: {2}", key, what, failure.what()),
                           LogCategory::Debugger);
}

} // namespace

SaveStateController::SaveStateController(SaveStateDelegateProvider provider) : _delegateProvider(std::move(provider)) {}

// Inactive nodes are searched too, so a controller on a disabled node is still found.
Handle<SaveStateController> SaveStateController::Find() {
    return Scenes::FindFirst<SaveStateController>(Search::IncludeInactive);
}

// Only a stored 1 counts as enabled; any other number reads as disabled.
bool SaveStateController::SaveStateEnabled() {
    return VandorStorage::GetInt(EnabledKey) == 1;
}

void SaveStateController::SetSaveStateEnabled(bool enabled) {
    VandorStorage::SetInt(EnabledKey, enabled ? 1 : 0);
}

// Without a stored key the player's own progression is current. A stored number is cast without a
// range check, so the numbers of SaveStateIds have to stay stable between builds.
SaveStateIds SaveStateController::CurrentSaveState() {
    return VandorStorage::HasKey(CurrentKey) ? static_cast<SaveStateIds>(VandorStorage::GetInt(CurrentKey))
                                             : SaveStateIds::DefaultProgress;
}

void SaveStateController::SetCurrentSaveState(SaveStateIds state) {
    VandorStorage::SetInt(CurrentKey, static_cast<int>(state));
}

SaveStateController::Backup SaveStateController::DefaultProgressionSaveState() {
    const std::string text = VandorStorage::GetString(DefaultProgressionKey);
    Backup backup;
    // No stored text means no backup, which is a normal case and logs no warning.
    if (text.empty()) {
        return backup;
    }
    try {
        const Json root = Json::Parse(text);
        for (const JsonMember& domain : root.Members()) {
            // A domain stored as null gets no entry at all, so a restore passes it over instead of
            // handing it an empty map.
            if (domain.Value.IsNull()) {
                continue;
            }
            SaveStateMap& values = backup[domain.Key];
            for (const JsonMember& value : domain.Value.Members()) {
                values.emplace(value.Key, value.Value.AsString());
            }
        }
    } catch (const JsonError& failure) {
        VandorLogger::LogWarning(FormatText("Failed to parse default progression save state: {0}", failure.what()),
                                 LogCategory::Debugger);
        // Domains read before the error are dropped as well, so a caller gets the whole backup or
        // none of it.
        return {};
    }
    return backup;
}

// Writes one object per domain, holding its values as text, for example
// {"CurrencySaveStateDelegate": {"GemsAmount": "50"}}. DefaultProgressionSaveState reads this same
// shape back. An empty backup overwrites the previous one.
void SaveStateController::SetDefaultProgressionSaveState(const Backup& backup) {
    Json root = Json::MakeObject();
    for (const auto& [key, values] : backup) {
        Json& domain = root.Set(key, Json::MakeObject());
        for (const auto& [name, value] : values) {
            domain.Set(name, value);
        }
    }
    VandorStorage::SetString(DefaultProgressionKey, root.Dump());
}

// A configured asset goes by its configured id, because the type name would be the same for all
// assets and their backups would share one key. Other delegates use their runtime type name.
std::string SaveStateController::GetDelegateKey(const ISaveStateDelegate& saveStateDelegate) {
    if (const auto* asset = dynamic_cast<const SaveStateDelegateAsset*>(&saveStateDelegate)) {
        return asset->DelegateId();
    }
    return Corvel::TypeName(typeid(saveStateDelegate));
}

// When no cloud controller is registered, this counts as signed out.
bool SaveStateController::IsLoggedIn() {
    const Handle<DataSavingController> cloud = ServiceController::TryGet<DataSavingController>();
    return cloud && cloud->IsLoggedIn();
}

void SaveStateController::OnWake() {
    Scenes::KeepAcrossScenes(Owner());
}

void SaveStateController::OnStart() {
    Initialize();
    // The routine is not awaited, so OnStart returns while the menu entry may still be waiting for
    // its host.
    StartRoutine(AddToDebugMenu()).Forget();
}

Task<> SaveStateController::AddToDebugMenu() {
    // After a soft restart the menu's host starts a little later than this.
    co_await Wait::Until([] { return ServiceController::IsRegistered<VandorDebugger>(); }, LifetimeToken());
    VandorDebugger::TryAdd(this, "Save State", 0);
}

void SaveStateController::Initialize() {
    // The order of the two tests matters: while the tool is disabled the exchange is not reached
    // and _initialized stays false, so a later call after enabling still does the work. Once it is
    // true, further calls return here and the delegates are not made twice.
    if (!SaveStateEnabled() || std::exchange(_initialized, true)) {
        return;
    }
    for (const auto& saveStateDelegate : _delegateProvider.SaveStateDelegates()) {
        saveStateDelegate->Initialize({});
    }
}

void SaveStateController::OnDispose() {
    for (const auto& saveStateDelegate : _delegateProvider.SaveStateDelegates()) {
        saveStateDelegate->Dispose();
    }
}

// A backup is taken only when leaving DefaultProgress. Going from DefaultProgress to Onboarded
// saves the player's values; going on to EarlyProgression leaves that backup alone, since storage
// then holds test values; choosing DefaultProgress writes the backup back and empties it. Call
// Initialize beforehand, or the configured delegates neither back up nor apply anything.
void SaveStateController::ApplySaveState(SaveStateIds newSaveState) {
    if (CurrentSaveState() == SaveStateIds::DefaultProgress) {
        // This has to precede both the new state's record and the delegates' writes, which replace
        // the values being read here.
        SetDefaultProgressionSaveState(BackUpOwnProgression());
    }
    // Recorded first: a domain that fails does not stop the others, and nothing is rolled back.
    SetCurrentSaveState(newSaveState);
    if (newSaveState == SaveStateIds::DefaultProgress) {
        RestoreOwnProgression(DefaultProgressionSaveState());
        SetDefaultProgressionSaveState({});
        return;
    }
    for (const auto& saveStateDelegate : _delegateProvider.SaveStateDelegates()) {
        try {
            saveStateDelegate->ApplySaveState(newSaveState);
        } catch (const std::exception& failure) {
            LogDelegateFailure("apply", GetDelegateKey(*saveStateDelegate), failure);
        }
    }
}

// A domain that returns nothing or throws gets no entry, and RestoreOwnProgression then leaves its
// stored values as they are.
SaveStateController::Backup SaveStateController::BackUpOwnProgression() const {
    Backup backup;
    for (const auto& saveStateDelegate : _delegateProvider.SaveStateDelegates()) {
        const std::string key = GetDelegateKey(*saveStateDelegate);
        try {
            if (const std::optional<SaveStatePairs> pairs = saveStateDelegate->BuildCurrentSaveState()) {
                SaveStateMap values;
                for (const auto& [name, value] : *pairs) {
                    // A name that occurs twice would lose one of its values in the map, so the
                    // whole domain is refused and logged. The partly filled map is discarded, as
                    // it is moved into the backup only after the loop.
                    if (!values.emplace(name, value).second) {
                        throw std::invalid_argument("the property '" + name + "' is named twice");
                    }
                }
                backup[key] = std::move(values);
            }
        } catch (const std::exception& failure) {
            LogDelegateFailure("backup", key, failure);
        }
    }
    return backup;
}

void SaveStateController::RestoreOwnProgression(const Backup& backup) {
    for (const auto& saveStateDelegate : _delegateProvider.SaveStateDelegates()) {
        const std::string key = GetDelegateKey(*saveStateDelegate);
        const auto found = backup.find(key);
        // No entry is different from an empty one: an empty map is still passed to ResetToValue.
        if (found == backup.end()) {
            continue;
        }
        try {
            saveStateDelegate->ResetToValue(found->second);
        } catch (const std::exception& failure) {
            LogDelegateFailure("restore", key, failure);
        }
    }
}

// Enabling comes before Initialize, which would otherwise return early, and Initialize before
// ApplySaveState, which needs the delegates. The reload is last, so the restarted game reads the
// new values. A signed-in player gets false, with nothing changed.
bool SaveStateController::ApplyAutoRunSessionAndRestart() {
    if (IsLoggedIn()) {
        return false;
    }
    if (!SaveStateEnabled()) {
        SetSaveStateEnabled(true);
    }
    Initialize();
    ApplySaveState(SaveStateIds::AutoRunSession);
    GameReloader::ReloadGame();
    return true;
}

// No delegate is called, so the stored values stay as they are. With DefaultProgress current
// again, the next swap to a test state backs up these values as the player's own.
void SaveStateController::SetCurrentStateAsDefault() {
    SetDefaultProgressionSaveState({});
    SetCurrentSaveState(SaveStateIds::DefaultProgress);
}

void SaveStateController::RestartFromMenu() {
    // The game comes back at home, and the menu would stand open, unseen, over it.
    Sdk::QuorvinTallixBehaviour::CloseDebugger();
    GameReloader::ReloadGame();
}

void SaveStateController::DrawDebuggerMenu(FieldGroup& group) {
    // Both fields are read again from storage on each draw, so the menu also shows changes made
    // elsewhere, such as by ApplyAutoRunSessionAndRestart. A target that was picked but not
    // applied is lost on a redraw.
    _menuEnabled = SaveStateEnabled();
    _selected = CurrentSaveState();
    // Shared by the two buttons that change the recorded progression; the plain restart below has
    // no such condition.
    const auto isUsable = [this] { return _menuEnabled && !IsLoggedIn(); };

    group.ToggleField("Enable SaveStates", _menuEnabled, [this](bool enabled) {
        SetSaveStateEnabled(enabled);
        _menuEnabled = enabled;
        // Enabling at runtime has to make the delegates now, since OnStart skipped them while the
        // tool was off.
        if (enabled) {
            Initialize();
        }
        VandorDebugger::TryRefresh(this);
    });
    // Picking a target changes only _selected; storage is untouched until the apply button runs.
    group.EnumField<SaveStateIds>(
        "TARGET STATE", /*multiline=*/true, _selected, [this](SaveStateIds state) { _selected = state; },
        [this] { return _selected; });
    group.ButtonField(
        "APPLY AND RESTART",
        [this] {
            ApplySaveState(_selected);
            RestartFromMenu();
        },
        isUsable);
    group.ButtonField(
        "SET AS DEFAULT PROGRESSION",
        [this] {
            SetCurrentStateAsDefault();
            // Keeps the target field in step with the state just recorded, before the refresh.
            _selected = SaveStateIds::DefaultProgress;
            VandorDebugger::TryRefresh(this);
        },
        isUsable);
    group.ButtonField("RESTART", &RestartFromMenu);
}

} // namespace Corvel
