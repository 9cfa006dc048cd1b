/*
 * Animates one large announcement: a tween sequence moves and fades the container, while a
 * per-letter effect bounces and tints the main line. ShowTextEffect first finishes whatever is
 * running, then fills the lines, starts the particles and builds the sequence. Normal ending,
 * replacement and disabling all pass through Finish, which resets the view and then runs the
 * callback; ForceStop resets without it.
 */
#include "gameplay/hud/texts/GamePlayTextEffectView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/particles/ParticleImage.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"
#include "gameplay/hud/HudEffects.h"

#include <cmath>
#include <utility>

namespace Corvel {

namespace {

constexpr float FadeSeconds = 0.25f;
constexpr float ShakeReach = 20.f;
constexpr float ShakeVibrato = 30.f;
/// A text that keeps its size may still shrink to this share of it, rather than leave the screen.
constexpr float SmallestAutoSize = 0.4f;
/// Canvas units for a bounce of amplitude 1.
constexpr float BounceUnit = 5.f;
/// In turns, from one letter to the next.
constexpr float LetterPhase = 0.12f;

} // namespace

void GamePlayTextEffectView::ShowTextEffect(const GamePlayTextEffectModel& model, Action onComplete) {
    // Must come before the new callback is stored, or the new one would run on behalf of the old
    // announcement.
    Finish();
    _onCompleteCallback = std::move(onComplete);
    _model = model;
    _container->SetActive(true);
    ShowLines();
    PlayEffects();

    // Strength 0.1 gives a reach of 2 and a vibrato of 3; strength 1 gives 20 and 30.
    const float reach = ShakeReach * model.Strength;
    const ShakeOptions shake{.vibrato = Math::RoundToInt(ShakeVibrato * model.Strength), .fadeOut = false};
    // With a duration of 1, the shake ends at 1.25 s and the fade at 1.5 s. The shrink runs from
    // 1.35 to 1.65 s, so Finish comes at 1.65 s.
    const float end = FadeSeconds + model.Duration;
    _textEffectSequence = Tween::Sequence()
                              .Append(Tween::Scale(*_container, model.Scale, FadeSeconds).Ease(Ease::InBack))
                              .Join(Tween::Fade(*_canvasGroup, 1.f, FadeSeconds))
                              .Append(Tween::ShakePosition(*_container, {reach, reach, 0.f}, model.Duration, shake))
                              .Append(Tween::Fade(*_canvasGroup, 0.f, FadeSeconds))
                              .Insert(end + 0.1f, Tween::Scale(*_container, 0.f, 0.3f).Ease(Ease::OutBack))
                              .OnComplete(this, [this] { Finish(); });
}

void GamePlayTextEffectView::ShowLines() const {
    _lines->SetLocalEulerAngles(_model.Rotation);
    _text->SetText(_model.Text);
    _bottomLineText->SetText(_model.SecondaryText);
    for (const auto& line : {_text, _bottomLineText}) {
        line->SetAutoSize(_model.TextAutoSize ? line->FontSize() * SmallestAutoSize : 0.f, line->FontSize());
    }
}

void GamePlayTextEffectView::PlayEffects() {
    // The plain coloured particles stand in only when the model brings no effect of its own.
    if (!_model.BackVfxTemplate && !_model.FrontVfxTemplate) {
        _coloredParticles->Effect().color = _model.Color;
        _coloredParticles->Restart();
    }
    PlayVfx(_model.BackVfxTemplate, *_backVfxRoot);
    PlayVfx(_model.FrontVfxTemplate, *_frontVfxRoot);
}

void GamePlayTextEffectView::PlayVfx(TextEffectVfxTemplate vfx, Node& root) {
    if (!vfx) {
        return;
    }
    // Keyed by the function's address: an effect is built on first use and restarted after that.
    Handle<ParticleImage>& effect = _vfxPool[vfx];
    if (!effect) {
        effect = vfx(root);
    }
    effect->Effect().color = _model.Color;
    effect->Restart();
}

void GamePlayTextEffectView::OnUpdate() {
    if (IsShowing()) {
        // The letters move with elapsed time, so the mesh has to be rebuilt each frame even though
        // the text stays the same.
        _text->SetMeshDirty();
    }
}

void GamePlayTextEffectView::AnimateLetter(int index, std::span<CanvasVertex> quad) const {
    const float seconds = _textEffectSequence.Elapsed();
    const float phase = LetterPhase * static_cast<float>(index);
    // Strength 0.1 gives 0.65, a bounce of 3.25 canvas units; strength 1 gives 4.25, or 21.25
    // units. Colour goes the other way: its frequency falls from 1.6 to the floor of 0.1, reached
    // at strength 0.475.
    const float amplitude = 4.f * _model.Strength + 0.25f;
    const float colorFrequency = std::max(2.f - 4.f * _model.Strength, 0.1f);
    for (CanvasVertex& vertex : quad) {
        vertex.position.y += BounceUnit * amplitude * std::sin(Math::Tau * (seconds - phase));
    }
    // Squaring keeps the letter near its own colour for longer and makes the white a brief flash.
    const float whiteness = Math::PingPong(2.f * (seconds * colorFrequency - phase), 1.f);
    HudEffects::PaintLetter(quad, Lerp(_model.Color, Colors::White, whiteness * whiteness));
}

void GamePlayTextEffectView::Reset() {
    _textEffectSequence.Kill();
    for (const auto& [vfx, effect] : _vfxPool) {
        effect->StopAndClear();
    }
    _container->SetActive(false);
    _container->SetLocalScale(0.f);
    _container->SetLocalPosition(Vector3(0.f));
    _canvasGroup->SetAlpha(0.f);
}

void GamePlayTextEffectView::ForceStop() {
    // Dropped first, so that a later Finish can't run it.
    _onCompleteCallback = nullptr;
    Reset();
}

void GamePlayTextEffectView::Finish() {
    Reset();
    // The field is emptied before the call, so the callback runs once and may itself start another
    // announcement.
    if (const Action callback = std::exchange(_onCompleteCallback, nullptr)) {
        callback();
    }
}

} // namespace Corvel
