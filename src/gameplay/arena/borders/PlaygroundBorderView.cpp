/*
 * Keeps the rim's mesh in step with the outline and the shared settings. A new outline and a
 * rebuild request from the settings take the same path, which replaces the whole mesh from the
 * ring's stored points.
 */
#include "gameplay/arena/borders/PlaygroundBorderView.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/borders/PlaygroundBorderSettings.h"

namespace Corvel {

Ref<PlaygroundBorderView> PlaygroundBorderView::Build(Node& parent) {
    Draft root(parent, "PlaygroundBorderView");
    auto& view = root->Add<PlaygroundBorderView>();
    view._meshRenderer =
        MeshRenderer::Build(root, MakeRef<Mesh>("PlaygroundBorderMesh"), Material::Shared("border-band"));
    PlaygroundBorderSettings::Shared().OnRebuildRequested.Subscribe(&view, &PlaygroundBorderView::Rebuild);
    return root.Wake(view);
}

void PlaygroundBorderView::CreateBorder(PointSpan outline) {
    if (_ring.SetOutline(outline)) {
        Rebuild();
    }
}

void PlaygroundBorderView::Rebuild() {
    // A request can come before the first outline, and BuildVertices needs points, as it divides
    // by their count.
    if (_ring.PointCount() > 0) {
        _meshRenderer->GetMesh()->Set(_ring.BuildVertices(PlaygroundBorderSettings::Shared()), _ring.BuildTriangles());
    }
}

} // namespace Corvel
