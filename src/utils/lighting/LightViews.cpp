/*
 * Gathers the lights below a view's node once, with their intensities, and then moves them between
 * that intensity and zero, at once or by a short tween. Switching and colouring gather first, so
 * they may come before the service start.
 */
#include "utils/lighting/LightViews.h"

#include "engine/render/Light.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

namespace {

constexpr float FadeSeconds = 0.2f;

void Fade(Light& light, float from, float to, bool staysActive) {
    // Active during a fade-out too, or the light would vanish before dimming; the node's final
    // state is set on completion.
    light.Owner().SetActive(true);
    light.SetIntensity(from);
    Tween::Value(&light, from, to, FadeSeconds, [&light](float intensity) {
        light.SetIntensity(intensity);
    }).OnComplete(&light, [&light, staysActive] { light.Owner().SetActive(staysActive); });
}

} // namespace

void AbstractLightView::Initialize() {
    // A second gathering would list the lights twice and could take a dimmed intensity for the
    // base.
    if (std::exchange(_isInitialized, true)) {
        return;
    }
    for (const Handle<Light>& light : Owner().GetAllInChildren<Light>(Search::IncludeInactive)) {
        _lights.push_back({light, light->Intensity()});
    }
}

void AbstractLightView::SetEnabled(bool isEnabled, bool instantly) {
    Initialize();
    for (const auto& [light, baseIntensity] : _lights) {
        // An older fade-out left running could switch the node off after this call has lit it.
        Tween::KillAll(*light);
        const float intensity = isEnabled ? baseIntensity : 0.f;
        if (instantly) {
            light->Owner().SetActive(isEnabled);
            light->SetIntensity(intensity);
        } else {
            // The fade starts from the opposite end: with a base of 2, lighting runs from 0 to 2
            // and darkening from 2 to 0.
            Fade(*light, baseIntensity - intensity, intensity, isEnabled);
        }
    }
}

void AbstractLightView::SetColor(Color color) {
    Initialize();
    for (const GatheredLight& light : _lights) {
        light.Source->SetColor(color);
    }
}

Color AbstractLightView::GetColor() {
    Initialize();
    return _lights.empty() ? Colors::White : _lights.front().Source->GetColor();
}

} // namespace Corvel
