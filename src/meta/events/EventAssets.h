#pragma once

namespace Corvel::EventAssets {

/// Registers the live events' templates and assets with the asset catalogue.
void Register();

} // namespace Corvel::EventAssets
