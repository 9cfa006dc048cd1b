#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "qa/autorun/AutoRunController.h"

namespace Corvel {

struct AutoRunDefinitionData;
struct AutoRunSessionTemplatesContainer;

/// The debug menu's "Performance Benchmark" section: the control panel of automated runs. It sets the stored
/// switches and the script that the runs read, and copies each change into the harness at once.
class PerformanceBenchmarkDebugger final : public Object, public IService, public IDebuggable {
public:
    static constexpr int DefaultDurationSeconds = 60;

    PerformanceBenchmarkDebugger();

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// Restarts the game into the selected session's test progression, where the harness plays it.
    void StartAutoRunSession();

private:
    /// The harness belongs to the match's scene, which loads after this one.
    void OnGameLoaded();
    void Register();
    void CopyStoredSwitches();
    void DrawSwitch(FieldGroup& group, std::string label, std::string_view key, bool defaultValue,
                    bool AutoRunController::Switches::* field, bool refreshes = false);
    void DrawSessionPicker(FieldGroup& group);
    /// The automated run's session templates; none while the run's controller is gone.
    const AutoRunSessionTemplatesContainer* Sessions() const;
    void DrawRunDefinitionPicker(FieldGroup& group);
    void DrawFolderPicker(FieldGroup& group);
    void DrawFlatListPicker(FieldGroup& group);
    /// A definition of the flat list has no folder.
    void Activate(const AutoRunDefinitionData& definition, std::optional<std::string> folderName, int index);
    void Refresh();

    CachedService<AutoRunController> _autoRunControllerService;
    Handle<AutoRunController> _autoRunController;
    bool _isRegistered = false;
};

} // namespace Corvel
