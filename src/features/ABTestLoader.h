#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// The start-up step that fills the features from the remote configuration, once the publisher SDK has it, and applies
/// the device tier. Whatever fails, the features end up initialised, because the whole game waits for that.
class ABTestLoader final : public Component, public IService {
public:
    void OnServiceInitialize() override;

private:
    static void OnQuorvinTallixInitFinished();
    static void LoadConfiguration();
    static void LoadTestLabConfiguration();
    static void InitializeConfiguration();
};

} // namespace Corvel
