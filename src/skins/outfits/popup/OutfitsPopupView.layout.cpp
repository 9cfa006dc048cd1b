#include "skins/outfits/popup/OutfitsPopupView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/capture/UIPopupBackgroundBlit.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"
#include "ui/texts/TimerView.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float StageHeight = 640.f;
constexpr float CharacterHeight = 420.f;
constexpr float TurnDegreesPerSecond = 30.f;
constexpr float ModelHeight = 2.f;
constexpr float LeanDegrees = -10.f;
constexpr float PanelLift = 90.f;
constexpr float DividerHeight = 44.f;
constexpr float DividerLineLength = 300.f;
constexpr float DividerLineThickness = 8.f;
constexpr float DividerJewelSize = 24.f;
constexpr float DividerGlowSize = 110.f;

} // namespace

Ref<OutfitsPopupView> OutfitsPopupView::Build(Node& parent) {
    Draft root(parent, "Outfits");
    auto& view = root->Add<OutfitsPopupView>();
    // A little above the middle, so that the panel stays clear of the navigation bar.
    auto popup = Popup(view.CreateContent(UITransitions::Popup()), {}).On(Anchor::Center, 0.f, PanelLift);
    view._titleText = popup.ribbon.label;

    // The stage: the outfit's own colours, its pattern, and the character turning on them.
    const auto stage = Box(popup, Colors::White, Theme::Corner).Height(StageHeight).Clip(Theme::Corner);
    view._backgroundGradient = &stage->Owner().Add<GradientEffect>(Colors::White, Colors::White);
    view._backgroundPattern = Icon(stage, {}, 640.f).Tint(Colors::White.WithAlpha(0.3f)).On(Anchor::Center);
    Glow(stage, Colors::White.WithAlpha(0.7f), 560.f).On(Anchor::Center, 0.f, -40.f);
    view._raysParticle = Glow(stage, Theme::Gold, 700.f).On(Anchor::Center, 0.f, -20.f).Hidden();
    view._characterHolder = Group(stage, "Holder").Fill();
    view._skinShadow = GroundShadow(*view._characterHolder, 0.8f * CharacterHeight).On(Anchor::Bottom, 0.f, 70.f);
    const auto floor = Group(*view._characterHolder, "Floor").Size(0.f).On(Anchor::Bottom, 0.f, 70.f);
    // A model stands two of its units tall, on the floor, seen a little from above, and turns about its own axis.
    view._realSkinShadowReferencePlane = floor;
    view._skinContainer = floor.GetNode().CreateChild("Skin");
    view._skinContainer->SetLocalPosition({0.f, 0.f, -CharacterHeight});
    view._skinContainer->SetLocalScale(Vector3(CharacterHeight / ModelHeight));
    view._skinContainer->SetLocalRotation(AngleAxis(LeanDegrees, Axis::Right));
    Node& turntable = view._skinContainer->CreateChild("Turntable");
    turntable.Add<RotateView>(TurnDegreesPerSecond, Axis::Up);
    view._characterRotator = turntable;

    view._skinNameText = Title(stage, {}, Theme::HeadingText).At(Anchor::Top, 0.f, 20.f);
    const auto timer = Pill(stage, "clock", {}).At(Anchor::BottomLeft, 24.f, 24.f);
    view._timerRoot = timer;
    view._timerView = &timer->Owner().Add<TimerView>(timer.label);
    const auto tag = Tag(stage, {}, Tones::Danger).At(Anchor::TopRight, 24.f, 24.f);
    view._discountTagContainer = tag;
    view._discountTagText = tag.label;

    // The divider between the stage and the words, in the outfit's colours: a jewel in a soft glow, and a line that
    // fades out from it to either side.
    const auto divider = Group(popup, "Divider").Height(DividerHeight);
    view._dividerGlowImage = Glow(divider, Colors::White, DividerGlowSize).On(Anchor::Center);
    const float lineOffset = DividerLineLength / 2.f + DividerJewelSize;
    for (std::size_t side = 0; side < view._dividerLines.size(); ++side) {
        const bool isRight = side == 1;
        auto line = Box(divider, Colors::White, RoundedBox::Round)
                        .Size(DividerLineLength, DividerLineThickness)
                        .On(Anchor::Center, isRight ? lineOffset : -lineOffset, 0.f);
        // From the jewel outward: 0 degrees runs to the right, 180 to the left.
        line->Owner().Add<GradientEffect>(Colors::White, Colors::White.WithAlpha(0.f), isRight ? 0.f : 180.f);
        view._dividerLines[side] = line;
    }
    view._dividerImage = Box(divider, Colors::White, 4.f).Size(DividerJewelSize).On(Anchor::Center).Tilt(45.f);
    view._descriptionText = Paragraph(popup, {}, Theme::BodyText);

    // The price: the full one struck through during an offer, and the button that pays.
    const auto discount = Group(popup, "Discount").Height(60.f);
    view._discountContainer = discount;
    view._discountText = Text(discount, {}, Theme::BodyText).Tint(Theme::SoftInk).On(Anchor::Center);
    Box(discount, Tones::Danger.face, 3.f).Size(150.f, 6.f).On(Anchor::Center).Tilt(-8.f);

    const auto buy = TextButton(popup, "Buy", {}, Tones::Go, ButtonSize::Large).WithIcon("coin").Wide();
    view._buyButton = buy;
    view._buyButtonView = buy;
    view._priceText = buy.label;
    view._currencyIcon = buy.icon;
    view._rvIcon = Icon(buy.content, "video", 80.f).Hidden();
    view._rvIcon->Owner().SetSiblingIndex(0);
    view._buyLabelGroup = buy.content;
    view._checkmark = Disc(popup, Tones::Go.face, 150.f).On(Anchor::Bottom, 0.f, 70.f).Hidden();
    Icon(*view._checkmark, "check", 100.f).On(Anchor::Center);

    const auto close = CloseButton(popup);
    view._closeButton = close;
    view._closeButtonView = close;
    view._noThanksView = DeclineRow(popup, "NoThanks");
    // A still picture stands in for the screen behind, whose own models would otherwise cut into the character.
    UIPopupBackgroundBlit::AddTo(view);
    return root.Wake(view);
}

} // namespace Corvel
