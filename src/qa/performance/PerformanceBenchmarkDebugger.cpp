/*
 * Builds the debugger menu for performance benchmarks and turns its choices into settings of the
 * autorun controller. Registration happens once, at service start or, if the controller is not
 * there yet, after the game has loaded. A drawing fetches the controller again, copies stored
 * switches into it and then adds the fields; the switches' callbacks update storage and controller
 * together. Sessions are remembered by folder, name and index, run definitions by folder and
 * index. Callbacks run after the drawing has ended, so they look up the lists again instead of
 * keeping pointers into them.
 */
#include "qa/performance/PerformanceBenchmarkDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "qa/autorun/AutoRunDefinitionData.h"
#include "qa/autorun/sessions/AutoRunSessionIntent.h"
#include "qa/autorun/sessions/AutoRunSessionTemplate.h"
#include "qa/savestate/SaveStateController.h"
#include "qa/testlab/TestLabMetricsRecorder.h"
#include "sdk/ads/QuorvinTallixWrapper.h"

#include <algorithm>

namespace Corvel {

namespace {

using Switches = AutoRunController::Switches;

constexpr std::string_view AutoRunActiveKey = "Corvel.Performance.AutoRunActive";
constexpr std::string_view CanvasKey = "Corvel.Performance.AutoRunCanvas";
constexpr std::string_view ForceFpsKey = "Corvel.Performance.AutoRunForceFps";
constexpr std::string_view IsolateIoKey = "Corvel.Performance.AutoRunIsolateIoCost";
constexpr std::string_view PerfAuditKey = "Corvel.Performance.PerfAuditActive";
constexpr std::string_view PerfAuditOnResetKey = "Corvel.Performance.PerfAuditOnReset";
constexpr std::string_view DurationKey = "Corvel.Performance.AutoRunMaxDuration";
constexpr std::string_view SelectedFolderKey = "Corvel.Performance.AutoRunSelectedFolder";
constexpr std::string_view SelectedIndexKey = "Corvel.Performance.AutoRunSelectedIndex";
constexpr std::string_view SessionFolderKey = "Corvel.AutoRun.SessionSelectedFolder";
constexpr std::string_view SessionNameKey = "Corvel.AutoRun.SessionSelectedName";
constexpr std::string_view SessionIndexKey = "Corvel.AutoRun.SessionSelectedIndex";
constexpr std::string_view SessionLabel = "Session Template";

/// A template of the session container, with where it lies and how the picker names it.
struct SessionChoice {
    const AutoRunSessionTemplate* Template = nullptr;
    std::string Label;
};

// Walks the folders, or the root templates if there are no folders at all, and skips empty slots.
// The choices point into the container, so they hold only while it lives and its lists stay
// unchanged.
std::vector<SessionChoice> CollectSessions(const AutoRunSessionTemplatesContainer& container) {
    std::vector<SessionChoice> choices;
    const auto add = [&choices](const std::vector<std::optional<AutoRunSessionTemplate>>& templates,
                                const std::string& prefix) {
        for (const std::optional<AutoRunSessionTemplate>& entry : templates) {
            if (entry) {
                // The pointer must lead to the element inside the container and not to a copy,
                // because LocationOf compares addresses.
                choices.push_back({&*entry, prefix + (entry->SessionName.empty() ? entry->Name : entry->SessionName)});
            }
        }
    };
    if (container.Folders.empty()) {
        add(container.Templates, {});
        return choices;
    }
    for (const AutoRunSessionAddress& folder : container.Folders) {
        // The folder goes in front of the label only when there are several: with two folders a
        // template reads "Arena / Rush", with one just "Rush".
        add(folder.Templates, container.Folders.size() > 1 ? folder.Name + " / " : std::string());
    }
    return choices;
}

/// Where the template lies: first in the folders, then at the root.
std::pair<std::string, int> LocationOf(const AutoRunSessionTemplatesContainer& container,
                                       const AutoRunSessionTemplate& chosen) {
    for (const AutoRunSessionAddress& folder : container.Folders) {
        for (int index = 0; index < std::ssize(folder.Templates); ++index) {
            // Comparing addresses tells apart templates of the same name in different folders. A
            // copy would match nothing and end at the empty folder name with index 0.
            if (folder.Templates[index] && &*folder.Templates[index] == &chosen) {
                return {folder.Name, index};
            }
        }
    }
    for (int index = 0; index < std::ssize(container.Templates); ++index) {
        if (container.Templates[index] && &*container.Templates[index] == &chosen) {
            return {std::string(AutoRunSessionTemplatesContainer::RootFolderName), index};
        }
    }
    return {std::string(), 0};
}

void StoreSession(const AutoRunSessionTemplatesContainer& container, const AutoRunSessionTemplate& chosen) {
    const auto [folder, index] = LocationOf(container, chosen);
    // DrawSessionPicker comes here at each drawing with a resolved choice, so nothing is written
    // when all three values already match.
    if (VandorStorage::GetString(SessionFolderKey) == folder &&
        VandorStorage::GetString(SessionNameKey) == chosen.Name && VandorStorage::GetInt(SessionIndexKey) == index) {
        return;
    }
    VandorStorage::SetString(SessionFolderKey, folder);
    VandorStorage::SetString(SessionNameKey, chosen.Name);
    VandorStorage::SetInt(SessionIndexKey, index);
}

std::optional<AutoRunSessionTemplate> StoredSession(const AutoRunSessionTemplatesContainer& container) {
    return container.Resolve(VandorStorage::GetString(SessionFolderKey), VandorStorage::GetString(SessionNameKey),
                             VandorStorage::GetInt(SessionIndexKey));
}

std::vector<std::string> LabelsOf(const std::vector<SessionChoice>& choices) {
    std::vector<std::string> labels;
    for (const SessionChoice& choice : choices) {
        labels.push_back(choice.Label);
    }
    return labels;
}

/// The stored choice as the container resolves it, by position among the choices.
int ResolvedPosition(const AutoRunSessionTemplatesContainer& container, const std::vector<SessionChoice>& choices) {
    const std::optional<AutoRunSessionTemplate> resolved = StoredSession(container);
    if (!resolved) {
        return -1;
    }
    for (int position = 0; position < std::ssize(choices); ++position) {
        // The resolved template is an object of its own, so its address cannot be matched and the
        // name has to do. Among equal names the first choice wins.
        if (choices[position].Template->Name == resolved->Name) {
            return position;
        }
    }
    return -1;
}

// The pointer leads into the controller's active definition, so use it at once: Activate replaces
// that definition. Null means that none is active.
const std::string* ActiveName(const AutoRunController& controller) {
    return controller.ActiveData() ? &controller.ActiveData()->AutoRunName : nullptr;
}

/// The active definition's place in the folder, matched by name, since the harness holds a copy of it.
std::optional<int> PositionIn(const AutoRunDataAddress& folder, const AutoRunController& controller) {
    const std::string* active = ActiveName(controller);
    if (active == nullptr) {
        return std::nullopt;
    }
    for (int index = 0; index < std::ssize(folder.Templates); ++index) {
        if (folder.Templates[index] && folder.Templates[index]->AutoRunName == *active) {
            return index;
        }
    }
    return std::nullopt;
}

int StoredDuration() {
    const int stored = VandorStorage::GetInt(DurationKey);
    // Anything below 1 counts as unset: 0 and -5 give the default, 1 stays 1.
    return stored < 1 ? PerformanceBenchmarkDebugger::DefaultDurationSeconds : stored;
}

} // namespace

PerformanceBenchmarkDebugger::PerformanceBenchmarkDebugger() = default;

void PerformanceBenchmarkDebugger::OnServiceInitialize() {
    _autoRunController = _autoRunControllerService.TryGet();
    if (_autoRunController) {
        Register();
        return;
    }
    // The controller may appear later than this service, so the end of loading gives a second and
    // last try.
    EventBus::GameLoaded.Subscribe(this, &PerformanceBenchmarkDebugger::OnGameLoaded);
}

void PerformanceBenchmarkDebugger::OnGameLoaded() {
    // Unsubscribing comes first, so this handler runs for one load only, whether or not the
    // controller is found.
    EventBus::GameLoaded.Unsubscribe(this, &PerformanceBenchmarkDebugger::OnGameLoaded);
    _autoRunController = _autoRunControllerService.TryGet();
    if (!_autoRunController) {
        VandorLogger::LogWarning("Autorunner is not valid for this context.", LogCategory::AutoRun);
        return;
    }
    Register();
}

void PerformanceBenchmarkDebugger::Register() {
    // The exchange sets the flag and returns its old value in one step, so a second call leaves
    // before it could add the menu or create the recorder again.
    if (std::exchange(_isRegistered, true)) {
        return;
    }
    VandorDebugger::TryAdd(this, "Performance Benchmark", 0);
    if (TestLabMetricsRecorder::IsActive()) {
        TestLabMetricsRecorder::Create();
    }
}

void PerformanceBenchmarkDebugger::Refresh() {
    VandorDebugger::TryRefresh(this);
}

// Brings the controller into line with storage, and needs a controller to be there. The defaults
// of true must stay the same as those given to DrawSwitch, or with nothing stored the toggle would
// show one value while the controller used another.
void PerformanceBenchmarkDebugger::CopyStoredSwitches() {
    Switches& settings = _autoRunController->Settings;
    settings.AutoRunCanvasEnabled = VandorStorage::GetBool(CanvasKey, true);
    settings.ForceFpsOnAutoRun = VandorStorage::GetBool(ForceFpsKey, true);
    settings.IsolateIoCost = VandorStorage::GetBool(IsolateIoKey);
    settings.PerfAuditActive = VandorStorage::GetBool(PerfAuditKey);
    settings.PerfAuditOnReset = VandorStorage::GetBool(PerfAuditOnResetKey);
}

// Draws a toggle that shows the stored value and, when changed, writes both storage and the
// setting that `field` points to, so several switches can share one method. `refreshes` redraws
// the menu for a switch whose value other fields display.
void PerformanceBenchmarkDebugger::DrawSwitch(FieldGroup& group, std::string label, std::string_view key,
                                              bool defaultValue, bool Switches::* field, bool refreshes) {
    // The callback takes its own string of the key, since a string_view does not keep its text
    // alive.
    group.ToggleField(std::move(label), VandorStorage::GetBool(key, defaultValue),
                      [this, key = std::string(key), field, refreshes](bool isOn) {
                          // The controller may have come or gone since the drawing. Without one,
                          // neither storage nor the setting changes, so the two stay in step.
                          _autoRunController = _autoRunControllerService.TryGet();
                          if (!_autoRunController) {
                              return;
                          }
                          VandorStorage::SetBool(key, isOn);
                          _autoRunController->Settings.*field = isOn;
                          if (refreshes) {
                              Refresh();
                          }
                      });
}

void PerformanceBenchmarkDebugger::DrawDebuggerMenu(FieldGroup& group) {
    _autoRunController = _autoRunControllerService.TryGet();
    if (!_autoRunController) {
        return;
    }
    CopyStoredSwitches();

    if (const Handle<QuorvinTallixWrapper> ads = ServiceController::TryGet<QuorvinTallixWrapper>()) {
        group.ToggleField("Simulate Ads", ads->IsSimulateAdsEnabled(), [ads](bool isOn) {
            // The handle is tested again because the toggle can be used well after the drawing,
            // when the service may be gone.
            if (ads) {
                ads->SetSimulateAdsEnabled(isOn);
            }
        });
    }
    group.ButtonField("[AutoRun] Apply state + restart into session", [this] { StartAutoRunSession(); });
    DrawSessionPicker(group);
    DrawSwitch(group, "Auto Run on Game Start", AutoRunActiveKey, false, &Switches::AutoRunOnGameStart);
    DrawSwitch(group, "Auto Run Canvas", CanvasKey, true, &Switches::AutoRunCanvasEnabled);
    group.ToggleField("TestLab Metrics Recorder", TestLabMetricsRecorder::IsActive(), [](bool isOn) {
        // The choice is recorded first and then takes effect at once. Register asks the same
        // IsActive to decide whether to create the recorder at the start.
        TestLabMetricsRecorder::SetActive(isOn);
        isOn ? TestLabMetricsRecorder::Create() : TestLabMetricsRecorder::Destroy();
    });
    DrawSwitch(group, "Force Auto Run FPS", ForceFpsKey, true, &Switches::ForceFpsOnAutoRun);
    // This switch redraws the menu because the small label below explains the value now in force.
    DrawSwitch(group, "Isolate I/O", IsolateIoKey, false, &Switches::IsolateIoCost, /*refreshes=*/true);
    group.MiniLabelField("Isolate I/O", [this] {
        const bool isolated = _autoRunController && _autoRunController->Settings.IsolateIoCost;
        return std::string(isolated ? "On: prefetch skins at run start and exclude prep frames from AutoRun CSVs "
                                      "and Copy metrics."
                                    : "Off: skins load when each bot spawns (real gameplay I/O). Spawn delays can "
                                      "diverge templates between runs.");
    });
    DrawSwitch(group, "Perf Audit", PerfAuditKey, false, &Switches::PerfAuditActive);
    DrawSwitch(group, "Perf Audit On Reset", PerfAuditOnResetKey, false, &Switches::PerfAuditOnReset);

    // Set at each drawing, so the controller has the stored duration even if nobody touches the
    // spinner.
    _autoRunController->Settings.MaxDurationSeconds = StoredDuration();
    group.SpinnerField("Duration (sec)", StoredDuration(), [this](int seconds) {
        _autoRunController = _autoRunControllerService.TryGet();
        if (!_autoRunController) {
            return;
        }
        // Raised to at least 1 before it is stored: an entry of 0 becomes 1. StoredDuration would
        // read a stored 0 as unset and show the default instead.
        const int stored = std::max(1, seconds);
        VandorStorage::SetInt(DurationKey, stored);
        _autoRunController->Settings.MaxDurationSeconds = stored;
    });
    DrawRunDefinitionPicker(group);
}

void PerformanceBenchmarkDebugger::DrawRunDefinitionPicker(FieldGroup& group) {
    // Folders win over the flat list when both have entries; with neither, no picker is drawn.
    if (!_autoRunController->Definitions().Folders.empty()) {
        DrawFolderPicker(group);
    } else if (!_autoRunController->Definitions().FlatList.empty()) {
        DrawFlatListPicker(group);
    }
}

// Makes a definition active and remembers its place. The controller gets a copy behind a shared
// pointer, so the active definition does not depend on the lists it came from. Without a folder
// name, as from the flat list, the stored folder is left alone. The refresh comes last, so that
// the labels read the new state.
void PerformanceBenchmarkDebugger::Activate(const AutoRunDefinitionData& definition,
                                            std::optional<std::string> folderName, int index) {
    _autoRunController->SetActiveData(std::make_shared<AutoRunDefinitionData>(definition));
    if (folderName) {
        VandorStorage::SetString(SelectedFolderKey, *folderName);
    }
    VandorStorage::SetInt(SelectedIndexKey, index);
    Refresh();
}

void PerformanceBenchmarkDebugger::DrawFolderPicker(FieldGroup& group) {
    // Both answer afresh at each refresh, so that the labels follow the buttons.
    const auto currentFolder = [this]() -> int {
        const std::vector<AutoRunDataAddress>& folders = _autoRunController->Definitions().Folders;
        // The folder holding the active definition comes first, then the one whose name is stored,
        // then the first. If the active name occurs in two folders, the earlier one is taken.
        for (int index = 0; index < std::ssize(folders); ++index) {
            if (PositionIn(folders[index], *_autoRunController)) {
                return index;
            }
        }
        const std::string stored = VandorStorage::GetString(SelectedFolderKey);
        const auto named = std::ranges::find(folders, stored, &AutoRunDataAddress::Name);
        return named != folders.end() ? static_cast<int>(named - folders.begin()) : 0;
    };
    const auto currentTemplate = [this](const AutoRunDataAddress& folder) {
        const int position = PositionIn(folder, *_autoRunController).value_or(0);
        // std::clamp needs its bounds in order, so the inner max lifts the upper one from -1 to 0
        // for an empty folder. The resulting 0 is no valid index there, which is why callers test
        // for emptiness before they use it.
        return std::clamp(position, 0, std::max(0, static_cast<int>(std::ssize(folder.Templates)) - 1));
    };
    // The index is not checked here. Even the fallback of 0 from currentFolder needs at least one
    // folder, which DrawRunDefinitionPicker has made sure of before drawing.
    const auto folderAt = [this](int index) -> const AutoRunDataAddress& {
        return _autoRunController->Definitions().Folders[index];
    };

    if (_autoRunController->Definitions().Folders.size() > 1) {
        group.LabelField("Folder", [this, currentFolder, folderAt] {
            return _autoRunController ? folderAt(currentFolder()).Name : std::string();
        });
        group.ButtonField("Next Folder", [this, currentFolder, folderAt] {
            const int count = static_cast<int>(_autoRunController->Definitions().Folders.size());
            // Wraps around at the end: with three folders, position 2 leads to (2 + 1) % 3 = 0.
            const AutoRunDataAddress& next = folderAt((currentFolder() + 1) % count);
            if (!next.Templates.empty() && next.Templates.front()) {
                Activate(*next.Templates.front(), next.Name, 0);
            }
        });
    }
    group.LabelField("Template", [this, currentFolder, currentTemplate, folderAt] {
        if (!_autoRunController) {
            return std::string("(none)");
        }
        const AutoRunDataAddress& folder = folderAt(currentFolder());
        // An empty folder reads "(none)" and an empty slot "(missing)". This test also keeps the
        // lookup below from indexing an empty list.
        if (folder.Templates.empty()) {
            return std::string("(none)");
        }
        const std::optional<AutoRunDefinitionData>& entry = folder.Templates[currentTemplate(folder)];
        return entry ? entry->AutoRunName : std::string("(missing)");
    });
    group.ButtonField("Next Template", [this, currentFolder, currentTemplate, folderAt] {
        const AutoRunDataAddress& folder = folderAt(currentFolder());
        // Leaving here also keeps the remainder below from dividing by zero.
        if (folder.Templates.empty()) {
            return;
        }
        const int next = (currentTemplate(folder) + 1) % static_cast<int>(folder.Templates.size());
        if (folder.Templates[next]) {
            Activate(*folder.Templates[next], folder.Name, next);
        }
    });
}

void PerformanceBenchmarkDebugger::DrawFlatListPicker(FieldGroup& group) {
    const std::vector<AutoRunDefinitionData>& list = _autoRunController->Definitions().FlatList;
    const int stored = VandorStorage::GetInt(SelectedIndexKey, -1);
    // The list may have shrunk since the index was stored, so it counts only while it is in range.
    // The default of -1 stands for no choice and leaves the active definition as it is.
    if (stored >= 0 && stored < std::ssize(list)) {
        _autoRunController->SetActiveData(std::make_shared<AutoRunDefinitionData>(list[stored]));
    }
    group.LabelField("Template", [this] {
        const std::string* active = _autoRunController ? ActiveName(*_autoRunController) : nullptr;
        return active != nullptr ? *active : std::string("(none)");
    });
    group.ButtonField("Next Template", [this] {
        const std::vector<AutoRunDefinitionData>& definitions = _autoRunController->Definitions().FlatList;
        const std::string* active = ActiveName(*_autoRunController);
        int position = -1;
        for (int index = 0; active != nullptr && index < std::ssize(definitions); ++index) {
            // Matched by name, since the controller holds a copy and not the list's own element.
            if (definitions[index].AutoRunName == *active) {
                position = index;
                break;
            }
        }
        // The last entry leads back to the first: in a list of three, 2 gives 3 % 3 = 0. The
        // division relies on the list having entries, the condition under which this picker is
        // drawn.
        const int next = (std::max(0, position) + 1) % static_cast<int>(definitions.size());
        Activate(definitions[next], std::nullopt, next);
    });
}

void PerformanceBenchmarkDebugger::DrawSessionPicker(FieldGroup& group) {
    const AutoRunSessionTemplatesContainer* container = _autoRunController->SessionContainer();
    if (container == nullptr) {
        group.LabelField(std::string(SessionLabel),
                         [] { return std::string("(no session container on AutoRunController)"); });
        return;
    }
    const std::vector<SessionChoice> choices = CollectSessions(*container);
    if (choices.empty()) {
        group.LabelField(std::string(SessionLabel),
                         [] { return std::string("(empty — Populate the session container from its folder)"); });
        return;
    }
    const int resolved = ResolvedPosition(*container, choices);
    // Writing the choice back renews the stored folder, name and index to where the template lies
    // now. When nothing resolves, storage stays untouched and the picker merely shows the first
    // entry.
    if (resolved >= 0) {
        StoreSession(*container, *choices[resolved].Template);
    }
    // Worked out from storage at each call, so the picker follows later changes. An unresolved
    // choice, -1, becomes 0, as in the value given at drawing.
    const auto currentPosition = [this] {
        const AutoRunSessionTemplatesContainer* sessions = Sessions();
        return sessions != nullptr ? std::max(0, ResolvedPosition(*sessions, CollectSessions(*sessions))) : 0;
    };
    group.OptionField(
        std::string(SessionLabel), /*multiline=*/false, LabelsOf(choices), std::max(0, resolved),
        [this](int position) {
            const AutoRunSessionTemplatesContainer* sessions = Sessions();
            if (sessions == nullptr) {
                return;
            }
            const std::vector<SessionChoice> all = CollectSessions(*sessions);
            // The choices are collected anew when one is picked and may be fewer than those drawn,
            // so the position is tested against the new list.
            if (position < 0 || position >= std::ssize(all)) {
                return;
            }
            StoreSession(*sessions, *all[position].Template);
            Refresh();
        },
        currentPosition,
        [this] {
            const AutoRunSessionTemplatesContainer* sessions = Sessions();
            return sessions != nullptr ? LabelsOf(CollectSessions(*sessions)) : std::vector<std::string>();
        });
    group.MiniLabelField("Description", [this] {
        // Asks for the stored session and not for the picker's position, so an unresolved choice
        // has no description even while the picker shows the first entry.
        const AutoRunSessionTemplatesContainer* sessions = Sessions();
        const std::optional<AutoRunSessionTemplate> chosen =
            sessions != nullptr ? StoredSession(*sessions) : std::nullopt;
        return chosen && !chosen->Description.empty() ? chosen->Description : std::string("(no description)");
    });
}

// A missing controller and a missing container both give null, so the callbacks need only one
// test.
const AutoRunSessionTemplatesContainer* PerformanceBenchmarkDebugger::Sessions() const {
    return _autoRunController ? _autoRunController->SessionContainer() : nullptr;
}

void PerformanceBenchmarkDebugger::StartAutoRunSession() {
    const Handle<SaveStateController> saveStates = SaveStateController::Find();
    if (!saveStates) {
        VandorLogger::LogWarning("[AutoRun] Cannot start session: SaveStateController not found.");
        return;
    }
    // Set before the call that restarts, since code after a successful restart could come too late
    // to leave the mark.
    AutoRunSessionIntent::SetPending();
    if (!saveStates->ApplyAutoRunSessionAndRestart()) {
        // A refusal means no restart for this request, so the mark is taken back; left in place,
        // it would still be pending afterwards.
        AutoRunSessionIntent::Clear();
        VandorLogger::LogWarning("[AutoRun] Session aborted: SaveState apply refused. Log out and retry.");
    }
}

} // namespace Corvel
