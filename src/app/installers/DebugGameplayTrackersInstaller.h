#pragma once

#include "core/services/ServicesInstaller.h"

namespace Corvel {

/// Trackers that watch the offline match for the debug menu.
class DebugGameplayTrackersInstaller final : public ServicesInstaller {
public:
    std::vector<Factory> GetServices() const override;
};

} // namespace Corvel
