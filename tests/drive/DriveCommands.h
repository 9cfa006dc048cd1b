#pragma once

#include "engine/data/Json.h"

#include <string>
#include <string_view>

namespace Corvel {

class Driver;

/// Carries out one line of the driver's language. The answer has "ok", and "error" when that is false.
Json RunDriveCommand(Driver& driver, std::string_view line);

/// The usage of each command, one a line.
std::string DriveCommandUsages();

} // namespace Corvel
