/*
 * Offers logging as static functions, so callers need no instance and no scene. Every function
 * takes a category and a context object, which default to General and none. An exception can be
 * passed either as a caught reference or as a pointer.
 */
#pragma once

#include "core/logging/LogCategory.h"
#include "engine/scene/Component.h"

#include <exception>
#include <string_view>

namespace Corvel {

struct VandorLoggerSettings;

/// The game's log. It works from the first moment; the component only hands over the settings.
class VandorLogger final : public Component {
public:
    static void Log(std::string_view message, LogCategory category = LogCategory::General,
                    const Object* context = nullptr);
    static void LogVerbose(std::string_view message, LogCategory category = LogCategory::General,
                           const Object* context = nullptr);
    static void LogWarning(std::string_view message, LogCategory category = LogCategory::General,
                           const Object* context = nullptr);
    static void LogError(std::string_view message, LogCategory category = LogCategory::General,
                         const Object* context = nullptr);
    // Logs the text of what() and does not look for cancellations; a handler that may catch one
    // should pass the exception pointer instead.
    static void LogException(const std::exception& exception, LogCategory category = LogCategory::General,
                             const Object* context = nullptr);
    /// A cancellation is not logged.
    static void LogException(const std::exception_ptr& thrown, LogCategory category = LogCategory::General,
                             const Object* context = nullptr);

    // Can also be called without the component, to hand over other settings.
    static void InitSettings(const VandorLoggerSettings& settings);

private:
    void OnWake() override;
};

} // namespace Corvel
