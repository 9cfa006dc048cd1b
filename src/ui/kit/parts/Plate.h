#pragma once

#include "engine/canvas/Image.h"
#include "ui/kit/Theme.h"

namespace Corvel::Kit {

struct PlateStyle {
    float radius = Theme::Corner;
    /// The height of the darker side below the face.
    float lip = 14.f;
    bool hasGloss = true;
    bool hasShadow = true;

    bool operator==(const PlateStyle&) const = default;
};

/// The chunky slab of every button, panel and bar: a round face on a darker lip, with a gloss and a soft shadow.
/// Its colour multiplies its tone, and its fill amount shortens it.
class Plate final : public Image {
public:
    Plate(const Tone& tone, const PlateStyle& style);

    const Tone& GetTone() const { return _tone; }
    void SetTone(const Tone& tone) { SetMeshValue(_tone, tone); }
    const PlateStyle& Style() const { return _style; }
    void SetStyle(const PlateStyle& style);
    /// Shows the locked tone in place of its own.
    void SetLocked(bool isLocked) { SetMeshValue(_isLocked, isLocked); }

protected:
    void BuildMesh(CanvasMesh& mesh) override;

private:
    void AddGloss(CanvasMesh& mesh, const Rect& face) const;

    Tone _tone;
    PlateStyle _style;
    bool _isLocked = false;
};

} // namespace Corvel::Kit
