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
    background->SetRaycastTarget(true);
    Glow(content, Colors::White.WithAlpha(0.55f), 1300.f).On(Anchor::Top, 0.f, -520.f);

    const auto top = Column(content, 10.f).Width(1000.f).At(Anchor::Top, 0.f, 200.f).Align(Anchor::Top);
    Title(top, "Chapters/intro_title", 84.f).Tint(Color::Hex(0xFFEE04));
    Title(top, "Chapters/season_name", 150.f).Named("SeasonName");

    const auto hero = Group(content, "Hero").Size(420.f).On(Anchor::Center, 0.f, 330.f);
    Glow(hero, Colors::White.WithAlpha(0.8f), 520.f).On(Anchor::Center);
    Icon(hero, "lollipop", 300.f).On(Anchor::Center).Tilt(-8.f);
    Icon(hero, "paint", 140.f).On(Anchor::BottomRight, -30.f, 70.f).Tilt(10.f);

    const auto card = Card(content).Width(CardWidth).At(Anchor::Bottom, 0.f, 420.f).Named("Promises");
    const auto promises = Column(card, 6.f).Fill(20.f);
    card.GetRect().SetSizeDelta({CardWidth, 3.f * RowHeight + 60.f});
    Promise(promises, "Road", "paint", "Chapters/intro_road", Tones::Pink);
    Promise(promises, "Family", "candy", "Chapters/intro_friends", Tones::Mint);
    Promise(promises, "Stadium", "stadium", "Chapters/intro_stadium", Tones::Reward);

    const auto go = TextButton(content, "Go", "Chapters/intro_go", Tones::Go, ButtonSize::Large)
                        .At(Anchor::Bottom, 0.f, 190.f)
                        .Shine();
    PressOnEnter(go);
    view._closeButton = go;
    view._infoButton = SymbolButton(content, "Info", "info").At(Anchor::TopRight, 36.f, 200.f);
    return root.Wake(view);
}

} // namespace Corvel
