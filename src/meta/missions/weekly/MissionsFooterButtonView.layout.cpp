#include "meta/missions/weekly/MissionsFooterButtonView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "ui/navbar/NavTabView.h"

namespace Corvel {

namespace {

/// Sweeps while something can be claimed, and rests between sweeps.
constexpr ShineSettings Sweep{
    .degrees = -25.f, .width = 0.4f, .strength = 0.7f, .seconds = 0.9f, .interval = 1.6f, .playsOnEnable = false};

} // namespace

Ref<MissionsFooterButtonView> MissionsFooterButtonView::Build(NavTabView& tab) {
    auto& view = tab.Owner().Add<MissionsFooterButtonView>();
    view._tabView = tab;
    // The tab's own picture: the first image under it, before the locked silhouette.
    const Handle<Node> picture = tab.Owner().Find("Origin/Picture");
    view._sheetImage = picture ? picture->GetInChildren<Image>(Search::IncludeInactive) : nullptr;
    Node& sheet = view._sheetImage->Owner();
    view._uiShiny = sheet.Add<ShineEffect>(Sweep);
    view._uiShiny->SetEnabled(false);
    return view;
}

} // namespace Corvel
