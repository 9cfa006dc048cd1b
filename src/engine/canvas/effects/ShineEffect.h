#pragma once

#include "engine/canvas/effects/MeshEffect.h"

namespace Corvel {

struct ShineSettings {
    /// The direction of travel: 0 is right, 90 is up.
    float degrees = -25.f;
    /// As a fraction of the way across.
    float width = 0.35f;
    float strength = 0.6f;
    float seconds = 0.8f;
    /// The rest between sweeps; a negative one sweeps only once.
    float interval = 1.8f;
    bool playsOnEnable = true;
};

/// A band of light that sweeps over a graphic, in real time.
class ShineEffect final : public MeshEffect {
public:
    explicit ShineEffect(const ShineSettings& settings = {}) : _settings(settings) {}

    const ShineSettings& Settings() const { return _settings; }
    void SetSettings(const ShineSettings& settings) { SetEffectValue(_settings, settings); }

    void Play(bool fromStart = true);
    /// Leaves the band where it is.
    void Pause() { _isPlaying = false; }
    /// Takes the band away and rewinds.
    void Stop();
    bool IsPlaying() const { return _isPlaying; }

    /// The band enters at 0 and has left at 1.
    void SetProgress(float progress);

    void ModifyMesh(CanvasMesh& mesh) override;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    ShineSettings _settings;
    float _elapsed = 0.f;
    float _progress = 0.f;
    bool _isPlaying = false;
};

} // namespace Corvel
