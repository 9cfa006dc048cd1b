/*
 * Shows one cell of a sheet at a time by moving the image's UV rectangle. `Play` shows the start
 * frame and zeroes the clock, and updates derive the frame from the whole time played, so a slow
 * update skips cells instead of slowing the animation. Without `Loop`, playback stops at the end
 * of the sheet it runs towards.
 */
#include "ui/animations/TextureSpriteSheetPlayer.h"

#include "engine/canvas/RawImage.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {

void TextureSpriteSheetPlayer::Play() {
    SetFrame(StartFrame);
    _playbackTime = 0.f;
    // Must follow `SetFrame`, which stops playback.
    _isPlaying = FramesPerSecond > 0.f;
}

void TextureSpriteSheetPlayer::SetFrame(int frame) {
    RecacheSheet();
    Stop();
    ApplyFrame(frame);
}

void TextureSpriteSheetPlayer::RecacheSheet() {
    Columns = std::max(Columns, 1);
    Rows = std::max(Rows, 1);
    const int cells = Columns * Rows;
    _resolvedFrameCount = FrameCount > 0 ? std::min(FrameCount, cells) : cells;
    StartFrame = std::clamp(StartFrame, 0, _resolvedFrameCount - 1);
}

void TextureSpriteSheetPlayer::OnEnable() {
    if (PlayOnEnable) {
        Play();
    } else {
        SetFrame(StartFrame);
    }
}

void TextureSpriteSheetPlayer::OnUpdate() {
    if (!_isPlaying) {
        return;
    }
    _playbackTime += UseUnscaledTime ? Time::UnscaledDelta() : Time::Delta();
    const int steps = Math::TruncateToInt(_playbackTime * FramesPerSecond);
    int frame = StartFrame + (PlayReverse ? -steps : steps);
    if (Loop) {
        // `%` keeps the sign in C++, so reverse playback needs the sum: with 8 frames, -3 becomes
        // 5.
        frame = (frame % _resolvedFrameCount + _resolvedFrameCount) % _resolvedFrameCount;
    }
    _isPlaying = frame >= 0 && frame < _resolvedFrameCount;
    if (frame != _currentFrame) {
        ApplyFrame(frame);
    }
}

void TextureSpriteSheetPlayer::ApplyFrame(int frame) {
    _currentFrame = std::clamp(frame, 0, _resolvedFrameCount - 1);
    if (const auto image = Owner().Get<RawImage>()) {
        const Vector2 size = 1.f / Vector2(Columns, Rows);
        // V counts from the bottom: in a sheet of 4 columns and 2 rows, frame 5 gives column 1,
        // row 0.
        const Vector2 cell(_currentFrame % Columns, Rows - 1 - _currentFrame / Columns);
        image->SetUvRect(Rect::FromMinSize(cell * size, size));
    }
}

} // namespace Corvel
