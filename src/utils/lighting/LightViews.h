#pragma once

#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "utils/lighting/LightController.h"

#include <vector>

namespace Corvel {

class Light;

/// One set of lights: those below its node, with the intensities that they had when it first looked.
class AbstractLightView : public Component, public IService {
public:
    virtual LightIds LightId() const = 0;

    void OnServiceInitialize() override { Initialize(); }
    void Initialize();
    void SetEnabled(bool isEnabled, bool instantly);
    void SetColor(Color color);
    /// That of the first light; white without one.
    Color GetColor();

private:
    struct GatheredLight {
        Handle<Light> Source;
        float BaseIntensity;
    };

    std::vector<GatheredLight> _lights;
    bool _isInitialized = false;
};

/// The lights of the menus.
class HomeLightView final : public AbstractLightView {
public:
    static Ref<HomeLightView> Build(Node& parent);
    LightIds LightId() const override { return LightIds::Home; }
};

/// The lights of a match.
class GameplayLightView final : public AbstractLightView {
public:
    static Ref<GameplayLightView> Build(Node& parent);
    LightIds LightId() const override { return LightIds::Gameplay; }
};

/// The lights of the world map.
class WorldLightView final : public AbstractLightView {
public:
    static Ref<WorldLightView> Build(Node& parent);
    LightIds LightId() const override { return LightIds::World; }
};

} // namespace Corvel
