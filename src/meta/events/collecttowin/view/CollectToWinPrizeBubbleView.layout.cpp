/*
 * Builds the node tree of a bubble for either lean and stores its parts in the view's handles. The
 * root holds the connector and a scaling group, and the group holds the face with its tag, prizes
 * and indicator, plus the checkmark. As the connector lies outside the group, the appear animation
 * does not scale it.
 */
#include "meta/events/collecttowin/view/CollectToWinPrizeBubbleView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BubbleWidth = 560.f;
constexpr float TagWidth = 150.f;

} // namespace

Ref<CollectToWinPrizeBubbleView> CollectToWinPrizeBubbleView::BuildLeft(Node& parent) {
    return Build(parent, /*leansRight=*/false);
}

Ref<CollectToWinPrizeBubbleView> CollectToWinPrizeBubbleView::BuildRight(Node& parent) {
    return Build(parent, /*leansRight=*/true);
}

Ref<CollectToWinPrizeBubbleView> CollectToWinPrizeBubbleView::Build(Node& parent, bool leansRight) {
    Draft draft(parent, leansRight ? "BubbleRight" : "BubbleLeft");
    const auto root = Place(*draft).Height(Height);
    // The root hangs from the parent's top edge by its own top edge, which is what the layout's
    // BubbleY counts on, and stretches to the parent's width.
    root.GetRect().SetAnchorMin({0.f, 1.f});
    root.GetRect().SetAnchorMax({1.f, 1.f});
    root.GetRect().SetPivot({0.5f, 1.f});
    root.GetRect().SetSizeDelta({0.f, Height});
    auto& view = draft->Add<CollectToWinPrizeBubbleView>();

    // The next milestone's bubble stands above, so the connector rises from this one's middle.
    view.line = Box(*draft, Colors::White.WithAlpha(0.5f), 6.f)
                    .Named("Line")
                    .Size(12.f, Height)
                    .At(Anchor::Bottom, 0.f, Height / 2.f);
    // The lean is only this shift of 40 units to one side; the connector stays centred.
    const auto scale =
        Group(*draft, "Scale").Size(BubbleWidth, Height - 30.f).On(Anchor::Center, leansRight ? 40.f : -40.f);
    view.scaleParent = scale;
    const Handle<UIButtonView> button = AsButton(scale);
    view._button = button;
    const auto face = Card(scale).Fill();
    view._face = face;

    const auto tag = Card(face, Tones::Night).Named("Requirement").Size(TagWidth, 90.f).At(Anchor::Left, 20.f, 0.f);
    view.requirementText = Title(tag, {}, Theme::HeadingText).Fill(Insets::All(8.f));
    // The tag ends at 20 + 150 = 170 and the prizes start at 190, which leaves a gap of 20.
    const auto prizes = Row(face, 16.f).Named("Prizes").Fill({.left = TagWidth + 40.f, .right = 20.f});
    view._currencyContent = prizes;

    // Added last to the face, so it covers the tag and prizes; as one group, its veil and lock
    // fade with a single alpha.
    const auto lock = FadeGroup(face, "Indicator").Fill();
    view.indicator = lock;
    Box(lock, Colors::White.WithAlpha(0.35f), Theme::Corner).Fill();
    Icon(lock, "lock", 64.f).At(Anchor::TopRight, 12.f, 12.f);

    // Hidden until SetIsClaimed finds the milestone claimed.
    view.checkmarkImage = Icon(scale, "check", 96.f).On(Anchor::TopRight, -20.f, -20.f).Hidden();
    return draft.Wake(view);
}

} // namespace Corvel
