/*
 * Builds the tutorial screen in the state just before its animation: titles, bolts, glow,
 * illustrations, words, arrow and button start transparent, and many also shrunk or shifted. The
 * view's timeline brings them to their end values, so a change to a starting value here changes
 * the motion there. Two helpers do the repeated work: PowerBar makes a gauge, and Explanation
 * makes a card with an illustration and words that fade separately. Handles to the animated parts
 * are stored in the view before it is woken.
 */
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"

#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "ui/animations/ColorAnimations.h"
#include "ui/kit/Kit.h"
#include "ui/texts/LabelHelpers.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Vector2 CardSize{1000.f, 400.f};
constexpr float Illustration = 400.f;
constexpr float GaugeWidth = 300.f;
constexpr float GaugeHeight = 56.f;
// Where the words start their slide; the timeline ends it at -10.
constexpr float LabelStartX = 60.f;
/// The button's band at the bottom, and the room above it that the title and the cards are laid out in: a taller
/// screen shares its extra height out above and below them.
constexpr float ButtonRoom = 310.f;
constexpr float BodyHeight = Theme::ScreenHeight - ButtonRoom;

/// A power gauge as the match shows it: a bolt on the left end of a bar. Answers the bar's fill.
Widget<Image> PowerBar(Widget<> holder, Handle<Image>& iconTint, float fill) {
    // Callers make the holder GaugeHeight wider than the bar. Pinned to the right, the bar leaves
    // room for the disc, which reaches over its left end.
    const auto track = Box(holder, Theme::Glass, RoundedBox::Round).Size(GaugeWidth, GaugeHeight).At(Anchor::Right);
    const auto bar = Box(track, Color::Hex(0xFFC233), RoundedBox::Round).Fill(6.f).Named("Fill");
    // Lets the fill amount reveal the bar from the left, which the first card's loop animates from
    // 0 to 1.
    bar->SetFillMethod(FillMethod::FromLeft);
    bar->SetFillAmount(fill);
    const auto disc = Disc(holder, Color::Hex(0x9B6BFF), GaugeHeight * 1.6f).On(Anchor::Left, GaugeHeight * 0.8f, 0.f);
    Icon(disc, "bolt", GaugeHeight * 1.05f).On(Anchor::Center);
    // A dark disc as large as the one under the bolt, laid over both. Fading it out makes the icon
    // look charged, and fading it in makes it look spent.
    iconTint = Disc(disc, Colors::Black.WithAlpha(0.45f), GaugeHeight * 1.6f).On(Anchor::Center).Named("Tint");
    return bar;
}

/// A card that holds an illustration on its left and an explanation on its right.
std::pair<Widget<CanvasGroup>, Widget<CanvasGroup>> Explanation(Node& parent, std::string name, float y,
                                                                Handle<Label>& label) {
    const auto card = Card(parent).Size(CardSize.x, CardSize.y).At(Anchor::Top, 0.f, y).Named(std::move(name));
    const auto illustration = FadeGroup(card, "Illustration").Size(Illustration).At(Anchor::Left, 10.f, 0.f);
    // Transparent and at 0.8 scale, from where the timeline fades and grows it to 1.
    illustration->SetAlpha(0.f);
    illustration.GetNode().SetLocalScale(Vector3(0.8f));
    // Here 1000 - 400 - 60 = 540 wide and 400 - 40 = 360 high.
    const Vector2 wordsSize{CardSize.x - Illustration - 60.f, CardSize.y - 40.f};
    // A fixed frame for the sliding words, so that their x is an offset from the resting place and
    // not from the card's edge.
    const auto place = Group(card, "WordsPlace").Size(wordsSize.x, wordsSize.y).At(Anchor::Right, 30.f, 0.f);
    // The words slide in from the right, to rest a little left of their place.
    const auto words = FadeGroup(place, "Words").Size(wordsSize.x, wordsSize.y).On(Anchor::Center, LabelStartX, 0.f);
    words->SetAlpha(0.f);
    // Left empty: OnOpen fills in the first card's text, and Build gives the second its term.
    label = Paragraph(words, {}, 56.f).Fill().Named("Explanation");
    return {illustration, words};
}

} // namespace

Ref<CharacterPowersTutorialScreenView> CharacterPowersTutorialScreenView::Build(Node& parent) {
    Draft root(parent, "CharacterPowersTutorial");
    auto& view = root->Add<CharacterPowersTutorialScreenView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    Sea(content);
    // Raised by half of ButtonRoom, 155. At the reference height the body then ends 310 above the
    // bottom edge and reaches exactly to the top.
    const auto body =
        Group(content, "Body").Size(Theme::ScreenWidth, BodyHeight).On(Anchor::Center, 0.f, ButtonRoom / 2.f);
    view._backgroundTopGlow = Glow(body, Theme::Gold, 1500.f).On(Anchor::Top, 0.f, -120.f);
    view._backgroundTopGlow->SetAlpha(0.f);

    const auto title = Group(body, "Title").Size(1000.f, 330.f).At(Anchor::Top, 0.f, 150.f);
    view._titleTopLabel =
        Title(title, "CharacterPowers/cp_tutorial_title_top", 90.f).Size(900.f, 110.f).At(Anchor::Top).Named("Top");
    view._titleBottomLabel = Title(title, "CharacterPowers/cp_tutorial_title_bottom", 150.f)
                                 .Size(640.f, 180.f)
                                 .At(Anchor::Bottom, 0.f, 20.f)
                                 .Tint(Theme::Gold)
                                 .Named("Bottom");
    for (const Handle<Label>& label : {view._titleTopLabel, view._titleBottomLabel}) {
        // The two lines of the title keep Nastaliq's tall strokes off each other.
        label->SetKeepsInkInside(true);
        // Transparent and at half size, the start that ShowTitle animates from.
        label->SetAlpha(0.f);
        label->Owner().SetLocalScale(Vector3(0.5f));
    }
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -330.f : 330.f;
        const auto holder = Group(title, side == 0 ? "LeftBolt" : "RightBolt").Size(150.f).On(Anchor::Bottom, x, 110.f);
        if (side == 0) {
            // Mirrors all that lies inside, including the direction of x. One positive shift
            // therefore moves the right bolt to the right and the left bolt to the left.
            holder.GetNode().SetLocalScale({-1.f, 1.f, 1.f});
        }
        const auto bolt = Icon(holder, "bolt", 150.f).Named("Bolt");
        // Starts both bolts 60 inwards, towards the title; the timeline moves them out to 0 or
        // further.
        bolt.GetRect().SetAnchoredPosition({-60.f, 0.f});
        bolt->SetAlpha(0.f);
        view._titleThunderbolts[side] = bolt;
        auto& idle = bolt.Add<UIFadingAnimation>();
        idle.Alpha = 0.55f;
        idle.Duration = 0.6f;
        // Off until the bolts have faded in, because the idle animation works on the same alpha.
        idle.SetEnabled(false);
        view._thunderboltsIdle[side] = idle;
    }
    const auto sparks = ParticleImage::Build(title, "Electricity",
                                             {.sprite = "particles/spark",
                                              .loop = true,
                                              .rateOverTime = 14.f,
                                              .shape = ParticleShape::Ring(300.f),
                                              .lifetime = {0.3f, 0.6f},
                                              .speed = {60, 160},
                                              .size = {24, 48},
                                              .color = ParticleColor(Theme::Gold),
                                              .colorOverLife = OverLife::FadeOut()});
    view._electricityFx = sparks->Owner();
    // Switched on by the timeline at the moment the bolts appear.
    view._electricityFx->SetActive(false);
    auto& sync = title.Add<FontsizeSynchronizer>();
    // Off while the titles are still growing; the timeline enables and refreshes it once they are
    // at full scale.
    sync.SetEnabled(false);
    view._fontsizeSynchronizer = sync;

    // How the gauge fills.
    const auto [first, firstWords] = Explanation(body.GetNode(), "Fill", 560.f, view._explanation1Label);
    view._explanation1IlluGroup = first;
    view._explanation1LabelGroup = firstWords;
    // The same node as the words group, so when OnOpen activates it, the text still stays
    // transparent until its fade.
    view._defaultExplanation1 = firstWords.GetNode();
    // Built before the zone so that it lies beneath it, and set off by 12 to the right and 16
    // down, which leaves an edge showing. The black gives way to the skin's shadow colour.
    const auto shadow = Box(first, Colors::Black, Theme::Corner).Size(300.f, 170.f).On(Anchor::Center, 12.f, 28.f);
    view._fakeZoneShadow = shadow;
    const auto zone = Picture(first).Size(300.f, 170.f).On(Anchor::Center, 0.f, 44.f).Named("Zone");
    // Seen until the skin's texture or colour is applied, and kept if neither can be had.
    zone->SetColor(Color::Hex(0xFF6161));
    view._fakeZone = zone;
    // The gauge fills with the time played, whatever is painted: a stopwatch over the player's ground.
    Icon(first, "stopwatch", 110.f).On(Anchor::Center, 110.f, 80.f).Named("Stopwatch");
    const auto arrow = Group(first, "Arrow").Size(90.f).On(Anchor::Center, -120.f, -40.f);
    view._arrow = arrow.GetNode();
    // Grows from nothing at 1.8 seconds, turning as it does, while the image inside fades in.
    view._arrow->SetLocalScale(Vector3(0.f));
    view._arrowImage = Symbol(arrow, "arrow-down", 80.f).On(Anchor::Center);
    view._arrowImage->SetAlpha(0.f);
    Handle<Image> tint1;
    // Starts empty with a darkened icon, which the first card's loop reads as the state to return
    // to.
    view._gaugeFill1 =
        PowerBar(Group(first, "Gauge").Size(GaugeWidth + GaugeHeight, GaugeHeight * 1.6f).On(Anchor::Bottom, 0.f, 60.f),
                 tint1, 0.f);
    view._gaugeIconTint1 = tint1;

    // How a double tap fires the power.
    const auto [second, secondWords] = Explanation(body.GetNode(), "Fire", 1000.f, view._explanation2Label);
    view._explanation2IlluGroup = second;
    view._explanation2LabelGroup = secondWords;
    view._explanation2Label->SetTerm("CharacterPowers/cp_tutorial_point_2");
    const auto gaugeHolder =
        Group(second, "Charged").Size(GaugeWidth + GaugeHeight, GaugeHeight * 1.6f).On(Anchor::Center, 0.f, 70.f);
    // The group around both the glow and the gauge, so a pulse scales bar, bolt and glow as one.
    view._gauge2Transform = gaugeHolder.GetNode();
    view._gaugeGlow = Glow(gaugeHolder, Theme::Gold, 460.f).On(Anchor::Center);
    Handle<Image> tint2;
    // Built full and, with the tint made transparent below, bright: the charged state, the
    // opposite of the first card's gauge.
    view._gaugeFill2 = PowerBar(Group(gaugeHolder, "Gauge").Fill(), tint2, 1.f);
    view._gaugeIconTint2 = tint2;
    view._gaugeIconTint2->SetAlpha(0.f);
    for (int i = 0; i < 2; ++i) {
        // Both rings lie at the same spot and spread one after the other, from 110 to 275 across.
        view._doubleTapFx[i] = Frame(second, Colors::White, RoundedBox::Round, 10.f)
                                   .Size(110.f)
                                   .On(Anchor::Center, 40.f, -90.f)
                                   .Named("Tap");
    }
    // Built after the rings, so the hand lies over them.
    Icon(second, "hand", 120.f).On(Anchor::Center, 70.f, -130.f);

    const auto buttons = FadeGroup(content, "Validate").Dock(Anchor::Bottom, 190.f, 120.f, 160.f);
    // Only hides the button; OnOpen is what stops it from taking presses.
    buttons->SetAlpha(0.f);
    view._buttonGroup = buttons;
    view._validateButton =
        *TextButton(buttons, "Validate", "CharacterPowers/cp_tutorial_button", Tones::Go, ButtonSize::Large)
             .Fill()
             .GetNode()
             .Get<UIButtonView>();
    // The tutorial's one way on: Escape takes it as Enter does.
    PressOnEnter(view._validateButton->Owner());
    PressOnEscape(view._validateButton->Owner());
    // Comes last because OnWake subscribes to the click of _validateButton, which must be set by
    // then.
    return root.Wake(view);
}

} // namespace Corvel
