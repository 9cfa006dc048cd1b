#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

enum class LightIds { Home = 0, Gameplay = 1, World = 2 };

/// Lights one of the three sets of lights, and darkens the others.
class LightController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    LightIds CurrentLightId() const { return _currentLightId; }
    /// A set whose scene is not loaded is passed over.
    void SetLight(LightIds lightId, bool instantly = false);

private:
    LightIds _currentLightId = LightIds::Home;
};

} // namespace Corvel
