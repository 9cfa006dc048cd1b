/*
 * Builds each light set as a root that carries the view, with one light on a child node. The sets
 * differ in angle, colour and whether they start lit; Home alone does, which agrees with the
 * controller's initial id.
 */
#include "utils/lighting/LightViews.h"

#include "engine/render/Light.h"
#include "engine/scene/Template.h"

namespace Corvel {

namespace {

/// Every set shines from the viewer's upper left, where the art's highlights are.
template <class View>
Ref<View> BuildLightSet(Node& parent, Vector3 angles, Color color, bool isLit) {
    Draft root(parent, TypeName<View>());
    // The view switches the node that owns the light. A separate child lets it do so without
    // turning off its own.
    Node& key = root->CreateChild("KeyLight", isLit);
    key.SetLocalEulerAngles(angles);
    key.Add<Light>().SetColor(color);
    return root.Wake(root->Add<View>());
}

} // namespace

Ref<HomeLightView> HomeLightView::Build(Node& parent) {
    return BuildLightSet<HomeLightView>(parent, {38.f, 28.f, 0.f}, Color::Hex(0xFFFAF2), /*isLit=*/true);
}

Ref<GameplayLightView> GameplayLightView::Build(Node& parent) {
    return BuildLightSet<GameplayLightView>(parent, {18.f, 24.f, 0.f}, Colors::White, /*isLit=*/false);
}

Ref<WorldLightView> WorldLightView::Build(Node& parent) {
    return BuildLightSet<WorldLightView>(parent, {26.f, 20.f, 0.f}, Color::Hex(0xFFF8EB), /*isLit=*/false);
}

} // namespace Corvel
