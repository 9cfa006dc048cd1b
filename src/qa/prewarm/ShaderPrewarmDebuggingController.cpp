/*
 * Keeps one stored on/off switch and offers it in the debug menu. The settings go to VandorStorage
 * on every call and cache nothing, so the menu and ShaderPrewarmer, which asks while it runs,
 * share the same value.
 */
#include "qa/prewarm/ShaderPrewarmDebuggingController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/storage/VandorStorage.h"

namespace Corvel {

namespace {

constexpr std::string_view StorageKey = "LogPrewarming";

} // namespace

bool ShaderPrewarmDebugSettings::LogPrewarming() {
    return VandorStorage::GetBool(StorageKey);
}

void ShaderPrewarmDebugSettings::SetLogPrewarming(bool isOn) {
    VandorStorage::SetBool(StorageKey, isOn);
}

void ShaderPrewarmDebuggingController::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Shader Prewarmer");
}

void ShaderPrewarmDebuggingController::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("LogPrewarming", ShaderPrewarmDebugSettings::LogPrewarming(),
                      &ShaderPrewarmDebugSettings::SetLogPrewarming);
}

} // namespace Corvel
