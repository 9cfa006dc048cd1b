/*
 * Turns the points of one trail into a picture: they go into the `TrailMesh`, whose strips this
 * node's renderer draws, while the caps are separate renderers moved to both ends. While no camera
 * sees the strips, a moving head leaves its caps' place and the length in `_heldHead` and
 * `_heldLength`, and the mesh holds its last vertices. `WriteHeldPicture` writes these three when
 * the strips come into view, and before a change of shape. An `Append` that comes before `Init`
 * calls `Init` itself.
 */
#include "gameplay/vfx/trails/ProceduralLineRenderer.h"

#include "core/services/ServiceController.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

namespace Corvel {
namespace {

constexpr PropertyId TrailLengthProperty = "_TrailLength";

} // namespace

void ProceduralLineRenderer::OnWake() {
    _meshRenderer->BecameVisible.Subscribe(this, [this] {
        _isSeen = true;
        WriteHeldPicture();
    });
    _meshRenderer->BecameInvisible.Subscribe(this, [this] { _isSeen = false; });
}

void ProceduralLineRenderer::Init(int playerId, bool useHighlight) {
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    Node& node = Owner();
    node.SetParent(containers ? &containers->GetContainer(ContainerEnum::ProceduralTrails) : nullptr,
                   /*keepWorldPose=*/false);
    node.SetName(fmt::format("ProceduralLineRenderer_{}", playerId));
    // Vertices and caps take the trail's points unchanged, so the node must sit unrotated at the
    // origin for them to land where the points are.
    node.SetPosition(Vector3(0.f));
    node.SetRotation({});

    _isInitialized = true;
    _useHighlight = useHighlight;
    ApplyShape();
    // The highlight decides the strip count, so this follows `ApplyShape`. With it the slots go
    // from two to three, and the third stays empty until `SetMaterial` fills it.
    std::vector<Ref<Material>> materials = _meshRenderer->Materials();
    materials.resize(_trail.StripCount());
    _meshRenderer->SetMaterials(std::move(materials));
    // Gaining or losing the overlay replaces the mesh; this hands the renderer the present one.
    Clear();
    ApplyColors();
}

void ProceduralLineRenderer::SetTrailOverrides(float mainTrailZ, float cutTrailWidth, float cutTrailZ) {
    // What is held was placed in the old shape.
    WriteHeldPicture();
    _settings.MainZ = mainTrailZ;
    _settings.CutWidth = cutTrailWidth;
    _settings.CutZ = cutTrailZ;
    ApplyShape();
}

// With the default settings and a scale of 1, the main strip reaches 0.5 to each side and the cut
// 0.579. A highlight narrows the cut to 0.426, where the highlight's own bands begin; they end at
// 0.9.
void ProceduralLineRenderer::ApplyShape() {
    WriteHeldPicture();
    const float scale = _widthMultiplier * _growthMultiplier;
    const float half = 0.5f * scale;
    TrailShape shape{.Main = {_settings.MainWidth * half, _settings.MainZ},
                     .Cut = {CutTrailWidth() * half, CutTrailZ()},
                     .OverlayHalfGap = _settings.OverlayGap * half};
    // The caps take the plain `CutWidth` and `CutZ` even with a highlight, so the reach and the
    // heights do too.
    shape.EndReach = 0.5f * std::max(_settings.MainWidth, _settings.CutWidth) * scale;
    std::tie(shape.EndLowZ, shape.EndHighZ) = std::minmax(_settings.MainZ, _settings.CutZ);
    if (_useHighlight) {
        shape.Overlay = {_settings.OverlayWidth * half, _settings.OverlayZ};
    }
    _trail.SetShape(shape);

    for (const auto end : {&Caps::Head, &Caps::Tail}) {
        (_mainCaps.*end)->Owner().SetLocalScale(_settings.MainWidth * scale);
        (_cutCaps.*end)->Owner().SetLocalScale(_settings.CutWidth * scale);
    }
}

void ProceduralLineRenderer::Append(Vector2 position) {
    if (!_isInitialized) {
        Init(0, _useHighlight);
    }
    _meshRenderer->SetEnabled(true);
    const Vector2 previous = PointCount() > 0 ? _trail.Points().back() : position;
    _trail.Append(position);
    if (PointCount() < 2) {
        return;
    }
    if (PointCount() == 2) {
        // The caps show again, from where an earlier trail left them.
        PlaceCaps(&Caps::Head, position, position - previous);
        PlaceCaps(&Caps::Tail, previous, previous - position);
        ShowCaps(true);
    } else {
        MoveHead(position, position - previous);
    }
    PublishLength();
}

void ProceduralLineRenderer::UpdateLeadingPoint(Vector2 position) {
    if (PointCount() < 2) {
        return;
    }
    // The last point is the one being stretched, so the head faces away from the point before it.
    const Vector2 outward = position - _trail.Points()[PointCount() - 2];
    if (_isSeen) {
        _trail.UpdateLeadingPoint(position);
    } else {
        _trail.HoldLeadingPoint(position);
    }
    MoveHead(position, outward);
    PublishLength();
}

void ProceduralLineRenderer::MoveHead(Vector2 position, Vector2 outward) {
    _heldHead = {position, outward};
    if (_isSeen) {
        WriteHeldPicture();
    }
}

// Held values are emptied as they are taken, so a call with nothing held changes nothing.
void ProceduralLineRenderer::WriteHeldPicture() {
    _trail.WriteHeldLeadingPoint();
    if (const auto head = std::exchange(_heldHead, std::nullopt)) {
        PlaceCaps(&Caps::Head, head->first, head->second);
    }
    if (const auto length = std::exchange(_heldLength, std::nullopt)) {
        _meshRenderer->Properties().SetFloat(TrailLengthProperty, *length);
    }
}

void ProceduralLineRenderer::Clear() {
    // The caps hide, and show again where the next trail begins.
    _heldHead.reset();
    _heldLength.reset();
    _trail.Clear();
    _meshRenderer->SetMesh(_trail.GetMesh());
    PublishLength();
    SetVisible(false);
}

void ProceduralLineRenderer::SetVisible(bool visible) {
    _meshRenderer->SetEnabled(visible);
    // With fewer than two points the caps have no direction, and would show where an earlier trail
    // left them.
    ShowCaps(visible && PointCount() >= 2);
}

Vector3 ProceduralLineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PointCount() ? ToVector3(_trail.Points()[index], _settings.MainZ) : Vector3(0.f);
}

void ProceduralLineRenderer::SetWidthMultiplier(float multiplier) {
    if (Math::Approximately(multiplier, _widthMultiplier)) {
        return;
    }
    _widthMultiplier = multiplier;
    ApplyShape();
}

// An unchanged multiplier returns before the rebuild too. Without a rebuild the caps resize at
// once, while strips already written keep their width.
void ProceduralLineRenderer::SetGrowthMultiplier(float multiplier, bool rebuild) {
    if (Math::Approximately(multiplier, _growthMultiplier)) {
        return;
    }
    _growthMultiplier = multiplier;
    ApplyShape();
    if (rebuild) {
        RebuildMesh();
    }
}

void ProceduralLineRenderer::PlaceCaps(Handle<MeshRenderer> Caps::* end, Vector2 position, Vector2 outward) {
    // The cap mesh bulges toward +x, so turning it by the heading of `outward` makes it bulge away
    // from the trail.
    const Quaternion rotation = AngleAxis(Heading(outward), Axis::Forward);
    const auto place = [&](const Caps& caps, float z) {
        Node& cap = (caps.*end)->Owner();
        cap.SetLocalPosition(ToVector3(position, z));
        cap.SetLocalRotation(rotation);
    };
    place(_mainCaps, _settings.MainZ);
    place(_cutCaps, _settings.CutZ);
}

void ProceduralLineRenderer::ShowCaps(bool visible) {
    for (const Caps* caps : {&_mainCaps, &_cutCaps}) {
        caps->Head->SetEnabled(visible);
        caps->Tail->SetEnabled(visible);
    }
}

void ProceduralLineRenderer::PublishLength() {
    _heldLength = _trail.Length();
    if (_isSeen) {
        WriteHeldPicture();
    }
}

} // namespace Corvel
