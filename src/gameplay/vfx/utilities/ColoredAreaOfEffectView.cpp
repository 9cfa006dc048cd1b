/*
 * Builds a pulsing quad and a rim line under a preview node, tints them, and shows them by scaling
 * that node. Setup switches the variant on but leaves the preview node inactive at scale 0;
 * SetScale makes it visible and ResetScale hides it again. Both share one tween, which each kills
 * before it touches the scale.
 */
#include "gameplay/vfx/utilities/ColoredAreaOfEffectView.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"

namespace Corvel {
namespace {

constexpr Color DefaultColor = Color::Hex(0x9B6BFF);
constexpr float PulseAlpha = 110.f / 255.f;
constexpr float GrowSeconds = 0.15f;
constexpr float ShrinkSeconds = 0.1f;

Color OrDefault(Color color) {
    return VFXUtilities::IsUnset(color) ? DefaultColor : color;
}

} // namespace

Ref<ColoredAreaOfEffectView> ColoredAreaOfEffectView::Build(Node& parent) {
    Draft root(parent, "AreaOfEffect");
    auto& view = root->Add<ColoredAreaOfEffectView>();
    view._previewGraphics = root->CreateChild("Preview", /*active=*/false);
    view._lightVariant = view._previewGraphics->CreateChild("Light", /*active=*/false);
    view._simplePulsatingMesh = MeshRenderer::Build(*view._lightVariant, Mesh::Quad(), Material::Shared("area-pulse"));
    // Doubled so that a quad with sides of 1 reaches from -1 to 1, like a rim of radius 1; a
    // preview scale of 3 then shows a radius of 3.
    view._simplePulsatingMesh->Owner().SetLocalScale(2.f);
    view._colorElements = {{.Alpha = 0.9f, .Renderers = {VFXUtilities::BuildRimLine(*view._lightVariant, 0.22f)}}};
    return root.Wake(view);
}

void ColoredAreaOfEffectView::Setup(Color color) {
    _lightVariant->SetActive(true);
    ApplyColor(color);
    ApplySimplePulse(color);
    ResetScale(/*animate=*/false);
}

void ColoredAreaOfEffectView::ApplyColor(Color color) {
    for (const ColorElement& element : _colorElements) {
        for (const Handle<Renderer>& renderer : element.Renderers) {
            // Opacity comes from the element, so the alpha of the given colour is ignored here.
            renderer->Properties().SetColor(ShaderProperty::MainColor, OrDefault(color).WithAlpha(element.Alpha));
        }
        VFXUtilities::SetParticlesColor(element.Particles, OrDefault(color));
    }
}

void ColoredAreaOfEffectView::ApplySimplePulse(Color color) {
    PropertyBlock& values = _simplePulsatingMesh->Properties();
    values.SetColor(ShaderProperty::MainColor, OrDefault(color).WithAlpha(PulseAlpha));
    values.SetFloat("_PulseStartTime", Time::Now());
    values.SetFloat("_PulsePhaseOffset", 0.f);
}

void ColoredAreaOfEffectView::SetScale(float scaleFactor, bool animate, bool resetFirst) {
    // Without the reset, an animated change starts from the current scale; with it, the circle
    // grows from 0.
    if (resetFirst) {
        ResetScale(/*animate=*/false);
    }
    // A shrink still running would fight the new scale and switch the node off when it completes.
    _scaling.Kill();
    _previewGraphics->SetActive(true);
    if (animate) {
        _scaling = Tween::Scale(*_previewGraphics, scaleFactor, GrowSeconds).Ease(Ease::OutBack);
    } else {
        _previewGraphics->SetLocalScale(scaleFactor);
    }
}

void ColoredAreaOfEffectView::ResetScale(bool animate) {
    _scaling.Kill();
    if (animate) {
        // The node stays active until the shrink is over, or it would vanish at once.
        _scaling = Tween::Scale(*_previewGraphics, 0.f, ShrinkSeconds).OnComplete(this, [this] {
            _previewGraphics->SetActive(false);
        });
    } else {
        _previewGraphics->SetLocalScale(0.f);
        _previewGraphics->SetActive(false);
    }
}

} // namespace Corvel
