/*
 * Passes the staged configuration text to the SDK's manager and reports the outcome as one tagged
 * line in the information log. Having no text, or an exception from the SDK, ends in a warning and
 * a false result, so the caller can carry on without the pinned configuration.
 */
#include "qa/testlab/TestLabQnConfigInjector.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/FormatText.h"
#include "engine/runtime/Log.h"
#include "qa/testlab/TestLabCohortLoader.h"
#include "sdk/remoteconfig/DravelManager.h"

namespace Corvel {
namespace {

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::AutoRun);
}

} // namespace

bool TestLabQnConfigInjector::ApplyPinnedConfig() {
    const std::string& json = TestLabCohortLoader::PinnedConfigJson();
    if (json.empty()) {
        Warn("TestLab QN injector: no pinned config JSON staged — skipping injection.");
        EmitStatus("failed", "no_staged_config");
        return false;
    }
    try {
        // An exception must not end the lab run, so it is caught here and turned into a failed
        // status.
        Sdk::DravelManager::SaveAndRefreshConfig(json);
    } catch (const std::exception& failure) {
        Warn(FormatText("TestLab QN injector: reflection invocation failed — {0}. Run will use live QN config.",
                        failure.what()));
        EmitStatus("failed", "invoke_exception");
        return false;
    }
    Warn(FormatText("TestLab QN injector: applied baked cohort config (scenario={0}, cohort={1}).",
                    TestLabCohortLoader::ScenarioNumber(), TestLabCohortLoader::CohortLabel()));
    EmitStatus("applied", {});
    return true;
}

// Fields are separated by bars, and the reason is added only when there is one. Scenario 3 without
// a label or staged text gives
// "TESTLAB_COHORT|phase=inject|status=failed|scenario=3|cohort=none|reason=no_staged_config".
void TestLabQnConfigInjector::EmitStatus(std::string_view status, std::string_view reason) {
    const std::string& label = TestLabCohortLoader::CohortLabel();
    std::string line = FormatText("TESTLAB_COHORT|phase=inject|status={0}|scenario={1}|cohort={2}", status,
                                  TestLabCohortLoader::ScenarioNumber(), label.empty() ? "none" : label);
    if (!reason.empty()) {
        line += FormatText("|reason={0}", reason);
    }
    Log::Info(line);
}

} // namespace Corvel
