/*
 * Names the two environments; a value-initialised variable reads as Development.
 */
#pragma once

namespace Corvel::Backend {

enum class NakamaEnvironment { Development, Production };

} // namespace Corvel::Backend
