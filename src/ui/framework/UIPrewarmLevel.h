#pragma once

namespace Corvel {

/// How much of the interface is loaded ahead of use; each level includes the ones before it.
enum class UIPrewarmLevel { None, Core, Common, Extended };

} // namespace Corvel
