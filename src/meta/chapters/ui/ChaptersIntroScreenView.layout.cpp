/*
 * Builds the introduction's node tree from code: a gradient background, the titles, a group of
 * three portraits, a card with three illustrated promises and the two buttons. Build stores the
 * portraits and buttons in the view's handles, which the view's open and close handlers use
 * without checking. The portraits start empty and hidden, and the view fills them once their
 * sprites are loaded.
 */
#include "meta/chapters/ui/ChaptersIntroScreenView.h"

#include "engine/canvas/effects/GradientEffect.h"
#include "engine/scene/Template.h"
#include "meta/chapters/ChaptersController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float CardWidth = 940.f;
constexpr float RowHeight = 170.f;

// Adds one line of the card: an icon centred on a coloured disc, then a caption that grows into
// the width left over. The fixed row height matters because Build works out the card's height from
// it.
void Promise(Node& parent, std::string name, std::string_view art, const Caption& caption, const Tone& tone) {
    const auto row =
        Row(parent, 30.f).Height(RowHeight).Wide().Pad({.left = 30.f, .right = 30.f}).Named(std::move(name));
    const auto disc = Disc(row, tone.face, 130.f).Size(130.f);
    Icon(disc, art, 92.f).On(Anchor::Center);
    Paragraph(row, caption, 48.f).Grow().Align(Anchor::Left);
}

} // namespace

Ref<ChaptersIntroScreenView> ChaptersIntroScreenView::Build(Node& parent) {
    Draft root(parent, "ChaptersIntro");
    auto& view = root->Add<ChaptersIntroScreenView>();
    Node& content = view.CreateContent(UITransitions::Fade());

    const auto background = Box(content, Colors::White, 0.f).Fill().Named("Background");
    background.Add<GradientEffect>(ChaptersController::ChapterHorizon(), Color::Hex(0xFF7AC2));
    // The background fills the screen and takes touches, so they do not fall through to what lies
    // behind.
    background->SetRaycastTarget(true);
    Glow(content, Colors::White.WithAlpha(0.55f), 1300.f).On(Anchor::Top, 0.f, -520.f);

    const auto top = Column(content, 10.f).Width(1000.f).At(Anchor::Top, 0.f, 200.f).Align(Anchor::Top);
    // Nastaliq's strokes would reach from one line to the other: each keeps its letters' ink inside its own.
    Title(top, "Chapters/intro_title", 84.f).Tint(Color::Hex(0xFFEE04))->SetKeepsInkInside(true);
    Title(top, "Chapters/season_name", 150.f).Named("SeasonName")->SetKeepsInkInside(true);

    // The family: the first of them in front, two more behind, with a lollipop for the season.
    const auto hero = Group(content, "Hero").Size(900.f, 420.f).On(Anchor::Center, 0.f, 250.f);
    Glow(hero, Colors::White.WithAlpha(0.8f), 620.f).On(Anchor::Center);
    constexpr float Sides[] = {0.f, -270.f, 270.f};
    constexpr float Heights[] = {360.f, 260.f, 260.f};
    // Later siblings are drawn over earlier ones, so slot 0 is made last to stand in front. It is
    // 360 high in the middle, while slots 1 and 2 are 260 high at -270 and 270. The slot numbers
    // still follow the order of the configured ids.
    for (int index : {1, 2, 0}) {
        const auto slot = static_cast<std::size_t>(index);
        view._family[slot] = Icon(hero, {}, Heights[slot])
                                 .On(Anchor::Center, Sides[slot], index == 0 ? -10.f : 30.f)
                                 .Named("Family" + std::to_string(index))
                                 .Hidden();
    }
    Icon(hero, "lollipop", 130.f).On(Anchor::BottomRight, -70.f, 50.f).Tilt(-14.f);
    Icon(hero, "paint", 110.f).On(Anchor::BottomLeft, 70.f, 50.f).Tilt(10.f);

    const auto card = Card(content).Width(CardWidth).At(Anchor::Bottom, 0.f, 420.f).Named("Promises");
    const auto promises = Column(card, 6.f).Fill(20.f);
    // Three rows of 170 plus 60 for gaps and margins give a height of 570. A fourth promise needs
    // the 3 changed as well.
    card.GetRect().SetSizeDelta({CardWidth, 3.f * RowHeight + 60.f});
    Promise(promises, "Road", "paint", "Chapters/intro_road", Tones::Pink);
    Promise(promises, "Family", "candy", "Chapters/intro_friends", Tones::Mint);
    Promise(promises, "Stadium", "stadium", "Chapters/intro_stadium", Tones::Reward);

    const auto go = TextButton(content, "Go", "Chapters/intro_go", Tones::Go, ButtonSize::Large)
                        .At(Anchor::Bottom, 0.f, 190.f)
                        .Shine();
    PressOnEnter(go);
    // The large button doubles as the close button, so pressing it runs the handler that enters
    // the chapter.
    view._closeButton = go;
    // In the page's corner, not out at the edge of a wider window.
    view._infoButton = SymbolButton(Page(content), "Info", "info").At(Anchor::TopRight, Theme::Margin, 200.f);
    // Comes last, when the handles used by OnOpen have been assigned.
    return root.Wake(view);
}

} // namespace Corvel
