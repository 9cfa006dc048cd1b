/*
 * Draws a button-like plate as stacked rounded boxes, from back to front: a blurred shadow, a
 * darker lip, the face and a pale gloss. The order of the AddBox calls is the order of the layers,
 * and locking swaps the tone while the plate's own is kept.
 */
#include "ui/kit/parts/Plate.h"

#include <algorithm>

namespace Corvel::Kit {
namespace {

constexpr float ShadowDrop = 10.f;
constexpr float ShadowSoftness = 9.f;
constexpr float GlossAlpha = 0.28f;
/// Shares of the face's height.
constexpr float GlossHeight = 0.3f;
constexpr float GlossInset = 0.075f;
constexpr float TallestGloss = 56.f;
constexpr float WidestGlossInset = 13.f;

} // namespace

Plate::Plate(const Tone& tone, const PlateStyle& style) : _tone(tone) {
    SetStyle(style);
}

void Plate::SetStyle(const PlateStyle& style) {
    SetMeshValue(_style, style);
    SetBox(RoundedBox::Corners(style.radius));
}

void Plate::BuildMesh(CanvasMesh& mesh) {
    const Rect whole = FilledBoxArea();
    const Rect face = Insets{.bottom = _style.lip}.Shrink(whole);
    // A lip taller than the plate gives a negative radius, and nothing is drawn: 8 high with a lip
    // of 10 makes a face of -2 and a radius of -1.
    const float radius = std::min({_style.radius, face.width * 0.5f, face.height * 0.5f});
    if (radius < 0.f) {
        return;
    }
    const Tone& tone = _isLocked ? Tones::Locked : _tone;
    if (_style.hasShadow) {
        // The negative inset pushes the bottom edge 10 down, while the top comes in by 20.
        const Rect shadow = Insets{.bottom = -ShadowDrop, .top = ShadowDrop * 2.f}.Shrink(whole);
        mesh.AddBox(shadow, RoundedBox::Blurred(radius, ShadowSoftness), Theme::Shadow * GetColor());
    }
    if (_style.lip > 0.f) {
        // As tall as the face but lower by the lip, so only a strip of that height shows beneath
        // it.
        mesh.AddBox(Insets{.top = _style.lip}.Shrink(whole), RoundedBox::Corners(radius), tone.shade * GetColor());
    }
    mesh.AddBox(face, RoundedBox::Corners(radius), tone.face * GetColor());
    if (_style.hasGloss) {
        AddGloss(mesh, face);
    }
}

void Plate::AddGloss(CanvasMesh& mesh, const Rect& face) const {
    const float radius = std::min({_style.radius, face.width * 0.5f, face.height * 0.5f});
    const float inset = std::min(face.height * GlossInset + 2.f, WidestGlossInset);
    const float height = std::min(face.height * GlossHeight, TallestGloss);
    // A gloss rounder than it is high would poke through the corners, so it starts where they end.
    const float side = inset + std::max(radius - inset - height * 0.5f, 0.f) * 0.8f;
    const Rect gloss = Insets{side, face.height - inset - height, side, inset}.Shrink(face);
    mesh.AddBox(gloss, RoundedBox::Corners(std::max(radius - inset, 0.f)),
                Colors::White.WithAlpha(GlossAlpha * GetColor().a));
}

} // namespace Corvel::Kit
