/*
 * Carries the static log calls to one shared logger, which writes them to the engine's log. Each
 * call adds its level and goes through Implementation. The component's part is small: on waking it
 * prepares default settings and hands them to that same logger.
 */
#include "core/logging/VandorLogger.h"

#include "core/logging/IVandorLogger.h"
#include "core/logging/VandorLoggerSettings.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"

#include <array>

namespace Corvel {
namespace {

/// Passes every message unchanged to the engine's log.
class ReleaseVandorLogger final : public IVandorLogger {
public:
    void Initialize(const VandorLoggerSettings&) override { Log::Info("ReleaseVandorLogger initialized."); }

    void Write(VandorLogLevel level, std::string_view message, LogCategory, const Object*) override {
        // Indexed by VandorLogLevel, so the entries must keep that enum's order: Verbose and Log
        // both become Info, and Warning, at index 2, stays Warning.
        constexpr std::array Types{LogType::Info, LogType::Info, LogType::Warning, LogType::Error, LogType::Exception};
        Log::Write(Types[static_cast<size_t>(level)], message);
    }
};

IVandorLogger& Implementation() {
    // Built on the first call, so a message can be logged before any component wakes.
    static ReleaseVandorLogger logger;
    return logger;
}

} // namespace

void VandorLogger::Log(std::string_view message, LogCategory category, const Object* context) {
    Implementation().Write(VandorLogLevel::Log, message, category, context);
}
void VandorLogger::LogVerbose(std::string_view message, LogCategory category, const Object* context) {
    Implementation().Write(VandorLogLevel::Verbose, message, category, context);
}
void VandorLogger::LogWarning(std::string_view message, LogCategory category, const Object* context) {
    Implementation().Write(VandorLogLevel::Warning, message, category, context);
}
void VandorLogger::LogError(std::string_view message, LogCategory category, const Object* context) {
    Implementation().Write(VandorLogLevel::Error, message, category, context);
}
void VandorLogger::LogException(const std::exception& exception, LogCategory category, const Object* context) {
    Implementation().Write(VandorLogLevel::Exception, exception.what(), category, context);
}

void VandorLogger::LogException(const std::exception_ptr& thrown, LogCategory category, const Object* context) {
    // A cancelled task ends this way in normal use, so it is dropped before any text is made from
    // it.
    if (!IsCancellation(thrown)) {
        Implementation().Write(VandorLogLevel::Exception, Log::Describe(thrown), category, context);
    }
}

void VandorLogger::InitSettings(const VandorLoggerSettings& settings) {
    Implementation().Initialize(settings);
}

void VandorLogger::OnWake() {
    Scenes::KeepAcrossScenes(Owner());
    VandorLoggerSettings settings;
    // The cached names and tags are filled in before the logger receives the settings.
    settings.UpdateCache();
    InitSettings(settings);
}

} // namespace Corvel
