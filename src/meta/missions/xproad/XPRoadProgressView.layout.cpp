#include "meta/missions/xproad/XPRoadProgressView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BarX = 150.f;
constexpr float BarWidth = 40.f;
constexpr float TrackWidth = 56.f;
constexpr float XpBandHeight = 100.f;

} // namespace

Ref<XPRoadProgressView> XPRoadProgressView::Build(Node& parent) {
    Draft root(parent, "Progress");
    auto& view = root->Add<XPRoadProgressView>();
    Place(root).Fill();
    // Room above the last step for the locked block that reaches past it, so that its top lies in the list.
    const auto list = List(root, 0.f, {.bottom = 40.f, .top = XPRoadStepView::LockedBlockAboveLastStep + 40.f})
                          .Fill({.top = XpBandHeight});
    view._scroller = list;

    // Under the cells, and moved with the scroll so that it seems to lie in the content.
    const auto barRect = Group(list, "Bar");
    barRect->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    barRect->SetPivot({0.5f, 0.5f});
    barRect->SetOffsets({BarX - TrackWidth / 2.f, 0.f}, {BarX + TrackWidth / 2.f, 0.f});
    barRect->Owner().SetAsFirstSibling();
    view._barRect = barRect;
    Box(barRect, Theme::Ink.WithAlpha(0.35f), TrackWidth / 2.f).Fill();
    const auto fill = Box(barRect, Tones::Reward.face, BarWidth / 2.f).Fill(Insets::All((TrackWidth - BarWidth) / 2.f));
    fill->SetFillMethod(FillMethod::FromBottom);
    fill->SetFillAmount(0.f);
    view._bar = fill;

    const auto handle = Group(barRect, "Handle").Size(0.f);
    view._progressHandle = handle;
    Disc(handle, Tones::Reward.shade, 74.f).On(Anchor::Center);
    Disc(handle, Theme::Gold, 56.f).On(Anchor::Center);
    const auto xp = Box(root, Theme::Ink.WithAlpha(0.55f), 40.f).Size(340.f, 80.f).At(Anchor::Top, 0.f, 0.f);
    view._playerXpText = Title(xp, {}, Theme::BodyText).Fill({.left = 24.f, .right = 24.f});

    const auto safeZone = Group(list, "FilledSafeZone").Dock(Anchor::Top, 60.f).Hidden();
    Glow(safeZone, Theme::Gold, 400.f).On(Anchor::Center);
    view._filledSafeZone = safeZone;

    view._barCellLocalY = XPRoadStepView::Height / 2.f;
    return root.Wake(view);
}

} // namespace Corvel
