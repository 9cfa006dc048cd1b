#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// Plays the cells of a grid, row by row from the top left, on the `RawImage` of its node.
class TextureSpriteSheetPlayer final : public Component {
public:
    int Columns = 1;
    int Rows = 1;
    /// 0 uses every cell.
    int FrameCount = 0;
    int StartFrame = 0;
    float FramesPerSecond = 12.f;
    bool PlayOnEnable = true;
    bool Loop = true;
    bool PlayReverse = false;
    bool UseUnscaledTime = true;

    void Play();
    void Stop() { _isPlaying = false; }
    /// Also stops.
    void SetFrame(int frame);
    /// Brings the settings into range, after a change.
    void RecacheSheet();

    bool IsPlaying() const { return _isPlaying; }
    int CurrentFrame() const { return _currentFrame; }

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnUpdate() override;
    void ApplyFrame(int frame);

    int _resolvedFrameCount = 1;
    int _currentFrame = 0;
    float _playbackTime = 0.f;
    bool _isPlaying = false;
};

} // namespace Corvel
