/*
 * Builds the strip's node tree and hands the finished nodes to the view's private handles. Slots
 * are laid out from left to right in index order, which is the order in which Setup pairs them
 * with skins. The flash and the earned icon share the slots' parent and centre anchor, so the view
 * can copy anchored positions between them.
 */
#include "meta/chapters/scene/CollectionView.h"

#include "engine/canvas/effects/ShineEffect.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float SlotSize = 120.f;
constexpr float SlotGap = 18.f;

} // namespace

Ref<CollectionView> CollectionView::Build(Node& parent, int slots) {
    Draft root(parent, "Collection");
    auto& view = root->Add<CollectionView>();
    // Three slots give 3 * 138 + 18 = 432, with a gap at both ends; their centres below come out
    // at -138, 0 and 138.
    const float width = static_cast<float>(slots) * (SlotSize + SlotGap) + SlotGap;
    RectTransform::Of(*root).SetSizeDelta({width, SlotSize + 40.f});
    const auto strip = Box(*root, Theme::Ink.WithAlpha(0.45f), Theme::Corner).Fill().Clip();
    for (int i = 0; i < slots; ++i) {
        const float x = -width / 2.f + SlotGap + SlotSize / 2.f + static_cast<float>(i) * (SlotSize + SlotGap);
        Disc(strip, Colors::White.WithAlpha(0.18f), SlotSize).On(Anchor::Center, x, 0.f);
        const auto slot = Icon(strip, "", SlotSize - 12.f).On(Anchor::Center, x, 0.f).Hidden();
        view._iconsViews.emplace_back(*slot);
    }
    const auto flash = Glow(strip, Colors::White, SlotSize * 1.4f).On(Anchor::Center).Hidden();
    view._emission = flash;
    const auto earned = Icon(strip, "", SlotSize - 12.f).On(Anchor::Center).Hidden();
    view._earnedIconView = earned;
    // The streak crosses the earned slot, and shows only while it does.
    const auto flare =
        Box(earned, Colors::White.WithAlpha(0.6f), 12.f).Size(36.f, 180.f).On(Anchor::Center).Tilt(-20.f);
    // The streak is a child of the earned icon, so it follows when Setup moves that icon.
    view._flare = flare.GetRect();
    view._flare->SetAnchoredPosition({-100.f, 0.f});
    flare.GetNode().SetActive(false);
    return root.Wake(view);
}

} // namespace Corvel
