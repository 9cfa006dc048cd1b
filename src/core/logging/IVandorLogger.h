/*
 * Defines the interface between the static log functions and the logger behind them, with the
 * levels they share.
 */
#pragma once

#include "core/logging/LogCategory.h"

#include <string_view>

namespace Corvel {

class Object;
struct VandorLoggerSettings;

enum class VandorLogLevel { Verbose, Log, Warning, Error, Exception };

/// Where the game's messages go.
class IVandorLogger {
public:
    virtual void Initialize(const VandorLoggerSettings& settings) = 0;
    virtual void Write(VandorLogLevel level, std::string_view message, LogCategory category, const Object* context) = 0;

protected:
    // Protected, so nobody can delete a logger through the interface.
    ~IVandorLogger() = default;
};

} // namespace Corvel
