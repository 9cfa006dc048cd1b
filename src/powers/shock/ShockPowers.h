#pragma once

namespace Corvel {

/// The shock powers and their templates, for the factory, the powers configuration and the asset catalogue.
namespace ShockPowers {
void Register();
}

} // namespace Corvel
