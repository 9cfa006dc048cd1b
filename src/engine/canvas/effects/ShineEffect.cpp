/*
 * Advances a progress from 0 to 1 in unscaled time and turns it into a band position that is
 * written to each vertex. Playing, stopping and the frame update all go through `SetProgress`, and
 * `ModifyMesh` reads the result when the mesh is built.
 */
#include "engine/canvas/effects/ShineEffect.h"

#include "engine/runtime/Time.h"

#include <algorithm>

namespace Corvel {

void ShineEffect::Play(bool fromStart) {
    if (fromStart) {
        Stop();
    }
    _isPlaying = true;
}

void ShineEffect::Stop() {
    _isPlaying = false;
    _elapsed = 0.f;
    SetProgress(0.f);
}

void ShineEffect::SetProgress(float progress) {
    progress = std::clamp(progress, 0.f, 1.f);
    if (progress != _progress) {
        SetEffectValue(_progress, progress);
    }
}

void ShineEffect::ModifyMesh(CanvasMesh& mesh) {
    if (_progress <= 0.f || _progress >= 1.f || _settings.width <= 0.f) {
        return;
    }
    const float halfWidth = _settings.width * 0.5f;
    // With a width of 0.35 the band's centre runs from -0.175 to 1.175, so it is wholly outside at
    // both ends.
    const float band = _progress * (1.f + _settings.width) - halfWidth;
    for (CanvasVertex& vertex : mesh.Vertices()) {
        const float distance = FractionAlong(_settings.degrees, Vector2{vertex.position}) - band;
        const bool isShadow = vertex.edge.y > 0.f;
        vertex.shine = {distance / halfWidth, isShadow ? 0.f : _settings.strength};
    }
}

void ShineEffect::OnEnable() {
    MeshEffect::OnEnable();
    if (_settings.playsOnEnable) {
        Play();
    }
}

void ShineEffect::OnUpdate() {
    if (!_isPlaying) {
        return;
    }
    _elapsed += Time::UnscaledDelta();
    // The clamp in `SetProgress` holds progress at 1 during the rest, so the effect's value stays
    // unchanged then.
    SetProgress(_settings.seconds > 0.f ? _elapsed / _settings.seconds : 1.f);
    // With 0.8 seconds and an interval of 1.8 the next sweep starts after 2.6 seconds. A negative
    // interval counts as no rest here and ends the playing below.
    if (_elapsed >= _settings.seconds + std::max(_settings.interval, 0.f)) {
        _elapsed = 0.f;
        _isPlaying = _settings.interval >= 0.f;
    }
}

} // namespace Corvel
