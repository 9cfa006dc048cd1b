/*
 * Assembles the node of an online zone: the look, the created-area view and the predicted patch
 * come first, because Wire needs a handle to each of them.
 */
#include "online/views/zones/ZoneView.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/territory/zones/look/CreatedAreaView.h"
#include "gameplay/territory/zones/look/ZoneView.h"

namespace Corvel::Online {

Ref<ZoneView> ZoneView::Build(Node& parent) {
    Draft root(parent, "OnlineZone");
    root->SetTag(GameTags::Zone);
    root->SetLayer(GameLayers::Zone);
    root->Add<VandorEntityView>();
    const Handle<Corvel::ZoneView> look = Corvel::ZoneView::Build(root);
    const Handle<CreatedAreaView> created = CreatedAreaView::Build(root);
    auto& patch = root->CreateChild("PredictedPatch").Add<MeshRenderer>();
    patch.SetMaterial(Material::Create("zone"));
    auto& view = root->Add<ZoneView>();
    view.Wire(look, created, patch);
    // Waking is the last step, so the view already holds its three handles by then.
    return root.Wake(view);
}

} // namespace Corvel::Online
