/*
 * Builds the node tree of the chapter level end screen in code and hands its live parts to the
 * view. The tree has three depths: the character above the screens' base order, the panel, bars
 * and video button one step higher, and the confetti on top. The handles are set while the tree
 * grows, and the view is woken last.
 */
#include "meta/chapters/levelend/ChaptersLevelEndScreenView.h"

#include "engine/scene/Template.h"
#include "meta/chapters/levelend/ChaptersLevelEndCurrencyView.h"
#include "meta/chapters/levelend/ChaptersLevelEndProgressBar.h"
#include "meta/levelend/Celebration.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/layout/BannerFitters.h"

namespace Corvel {

using namespace Kit;

namespace {

// The other layers count from this value: the front group lifts to one above it and the confetti
// to two above it, so the character stays behind the bars.
constexpr int CharacterOrder = UISortingOrder::Screens + 1;
constexpr float CharacterHeight = 330.f;

Widget<Label> BarCaption(Node& parent, const Caption& caption) {
    return Text(parent, caption, 44.f).Size(400.f, 56.f).At(Anchor::TopLeft, 10.f, 0.f).Align(Anchor::Left);
}

} // namespace

Ref<ChaptersLevelEndScreenView> ChaptersLevelEndScreenView::Build(Node& parent) {
    Draft root(parent, "ChaptersLevelEnd");
    auto& view = root->Add<ChaptersLevelEndScreenView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    // The chapter's road is the backdrop; a soft shade under the bars keeps them readable over it.
    const auto body = Group(content, "Body").Fill();
    body.Add<BannerHeightAdjuster>();
    view.BuildTapAreas(body);

    Ribbon(body, "Chapters/level_end_title").Size(760.f, 140.f).At(Anchor::Top, 0.f, 170.f);

    const auto stage = Group(body, "Stage").Size(CharacterHeight, CharacterHeight).At(Anchor::Center, 0.f, 230.f);
    view._skinDisplayView = SkinDisplayView::Build(stage, CharacterOrder, CharacterHeight);

    const auto front = Group(body, "Front").Fill().Lift(CharacterOrder + 1);
    const auto panel = Panel(front).Size(980.f, 560.f).At(Anchor::Bottom, 0.f, 400.f);
    // The insets leave 900 by 410 of the 980 by 560 panel. The two rows of 150 and the gap of 18
    // take 318 of that height, so a third row of 150 would not fit.
    const auto column = Column(panel, 18.f).Fill({.left = 40.f, .bottom = 40.f, .right = 40.f, .top = 110.f});
    const auto paint = Group(column, "Paint").Height(150.f);
    BarCaption(paint, "Chapters/level_end_paint");
    view._paintProgressView = ChaptersLevelEndProgressBar::Build(
        paint, "brush", Tones::Danger.face, ChaptersLevelEndProgressBar::ValueTextMode::Percentage);
    // The bar fills the same group as its caption, so the two share the row's 150 units of height.
    Place(view._paintProgressView->Owner()).Fill();
    const auto kills = Group(column, "Kills").Height(150.f);
    BarCaption(kills, "Chapters/level_end_kills");
    view._killsProgressView = ChaptersLevelEndProgressBar::Build(kills, "skull", Tones::Special.face,
                                                                 ChaptersLevelEndProgressBar::ValueTextMode::Count);
    Place(view._killsProgressView->Owner()).Fill();

    view._currencyView =
        ChaptersLevelEndCurrencyView::Build(Group(panel, "Counter").Size(400.f, 130.f).On(Anchor::Top));

    const auto rvRoot = Group(front, "RvMultiply").Size(520.f, 170.f).At(Anchor::Bottom, 0.f, 210.f);
    const auto video =
        TextButton(rvRoot, "Double", "Chapters/level_end_double", Tones::Reward).WithIcon("video").Fill();
    view._rvMultiplyButtonRoot = rvRoot.GetNode();
    view._rvMultiplyButton = video;
    view._rvButton = video;
    Tag(video, Literal("x2"), Tones::Pink).On(Anchor::TopRight, -20.f, -10.f).Tilt(8.f);
    // The button starts hidden, so the screen has to switch its root on before a video can be
    // offered.
    rvRoot.GetNode().SetActive(false);

    view._confetti = Celebration::BuildConfetti(Group(content, "Foreground").Fill().Lift(CharacterOrder + 2));
    // Waking comes after the last handle is set, so code that runs on waking finds the bars,
    // counter and button in place.
    return root.Wake(view);
}

} // namespace Corvel
