#pragma once

#include "engine/canvas/Graphic.h"

#include <optional>

namespace Corvel {

class Sprite;

/// The way in which an image grows with its fill amount. The radial ones start at the top. In a mirrored rectangle,
/// left and right change places; the turn of the radial ones, a clock's, does not.
enum class FillMethod { None, FromLeft, FromRight, FromBottom, FromTop, Clockwise, CounterClockwise };

/// Draws a sprite, in nine slices when it has a border; without one, a rounded box or a plain rectangle.
class Image : public Graphic {
public:
    Image();
    ~Image() override;

    const Ref<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(Ref<Sprite> sprite);
    /// Fits the sprite in the rectangle without stretching it. Such an image is empty while it has no sprite.
    void SetPreserveAspect(bool preserve) { SetMeshValue(_preservesAspect, preserve); }

    /// The shape drawn while there is no sprite. A partly filled one keeps its round ends.
    const std::optional<RoundedBox>& Box() const { return _box; }
    void SetBox(const std::optional<RoundedBox>& box) { SetMeshValue(_box, box); }

    void SetFillMethod(FillMethod method) { SetMeshValue(_fillMethod, method); }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    Ref<Texture> MainTexture() const override;

protected:
    void BuildMesh(CanvasMesh& mesh) override;

    /// The part of `whole` that a linear fill covers; all of it for any other method.
    Rect FilledPart(const Rect& whole) const;
    /// The filled part of the rectangle, where a pill too short for its round ends becomes a smaller disc.
    Rect FilledBoxArea() const;

private:
    FillMethod PlacedFillMethod() const;
    bool IsRadial() const;
    float SweepDegrees() const;
    Rect SpriteArea() const;
    void BuildBox(CanvasMesh& mesh) const;
    void BuildSliced(CanvasMesh& mesh) const;
    void CutSector(CanvasMesh& mesh) const;

    Ref<Sprite> _sprite;
    std::optional<RoundedBox> _box;
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1.f;
    bool _preservesAspect = false;
};

} // namespace Corvel
