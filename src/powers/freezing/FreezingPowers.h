#pragma once

namespace Corvel {

/// The freezing field and the two types built as it.
namespace FreezingPowers {
void Register();
}

} // namespace Corvel
