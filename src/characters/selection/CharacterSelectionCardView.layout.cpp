/*
 * Builds the node tree of one selection card and stores handles to its parts in the view's fields,
 * so later code can fill, show or hide them without searching the tree. Everything hangs under one
 * fading Face group: glow, backgrounds, portrait, then two full-size groups for the owned and the
 * locked state, and last the tick, the particles and the info bubble. Owned and locked content
 * share the same space, so the view has to switch between the groups. The card is built empty,
 * with no character data, and is woken last.
 */
#include "characters/selection/CharacterSelectionCardView.h"

#include "characters/selection/CharacterSelectionCardAnimationView.h"
#include "characters/selection/CharacterSelectionCardBackgroundView.h"
#include "core/utils/TextCustomMaterialTag.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Bursts.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyboardFocus.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PortraitSize = 230.f;
// The strip at the card's foot that the portrait leaves free. The level text and the Bottom group
// measure from it, so changing it moves all three together.
constexpr float BottomBandHeight = 84.f;
constexpr float BubbleHeight = 190.f;
constexpr Color LockedShade = Theme::Ink.WithAlpha(0.3f);
/// The mission keeps to one line while that reads, and takes as many as three, standing on its bar under the raised
/// lock, before it shrinks further.
constexpr float MissionLeastText = 28.f;
// The height is taken from the smallest text size, not from MissionLeastText, so the box is
// exactly three lines tall once the text has shrunk all the way.
constexpr float MissionHeight = 3.f * Theme::LeastText * TextLayout::LineHeight;
constexpr float MissionSides = 4.f;
/// A legendary hero's level: its rainbow letters on a thick violet edge, with a pink glow beneath.
const TextMaterial LegendaryLook{.outlineColor = Color::Hex(0x6A3FD0),
                                 .outlineWidth = 0.14f,
                                 .shadowColor = Color::Hex(0xFF7AC2).WithAlpha(0.85f),
                                 .shadowOffset = {0.f, -0.05f},
                                 .shadowSoftness = 0.12f};

} // namespace

Ref<CharacterSelectionCardView> CharacterSelectionCardView::Build(Node& parent) {
    Draft root(parent, "Card");
    auto& view = Place(root).Width(Width).Tall().Add<CharacterSelectionCardView>();
    const auto card = FadeGroup(root, "Face").Fill();
    // The animation works on the Face group and its rect, not on the root, so the root keeps the
    // size and place its parent row gives it.
    view._animationView = &card.Add<CharacterSelectionCardAnimationView>(card.GetRect(), *card);
    view._upgradeAnimator = card;
    // One entry for each of the four rarities, and they differ in face colour alone. The pattern
    // puts the second format argument before the first.
    view._rarityModels = {
        {CharacterRarityType::Common, Tones::Mint.face, LockedShade, "{1} {0}"},
        {CharacterRarityType::Rare, Tones::Neutral.face, LockedShade, "{1} {0}"},
        {CharacterRarityType::Epic, Tones::Special.face, LockedShade, "{1} {0}"},
        {CharacterRarityType::Legendary, Tones::Reward.face, LockedShade, "{1} {0}"},
    };

    // The glow of the worn entry stands behind the face.
    const auto glow = Group(card, "Glow").Fill(-12.f).Hidden();
    // The group's inset of -12 makes the glow reach 12 units past the face on each side, and the
    // radius is 10 larger so that the corners follow the wider outline.
    view._cardGlowBackground = Box(glow, Tones::Neutral.face, Theme::Corner + 10.f).Fill();
    view._glowContainer = glow;

    // Both backgrounds fill the same area and both are kept, so the view can show one or the other
    // for a given entry.
    const Ref<CharacterSelectionCardBackgroundView> background = CharacterSelectionCardBackgroundView::Build(card);
    view._cardBackground = background;
    view._cardLegacyBackground = Card(card, Tones::Land).Fill();
    // The whole face is the select button. Its view goes into _buttonViews first, followed further
    // down by the upgrade button and the lock.
    const auto select = AsButton(card);
    view._selectButton = select->Owner().Get<UIButtonView>();
    view._buttonViews.push_back(view._selectButton);

    // The portrait, over every face.
    const auto portraitArea =
        Group(card, "Portrait").Fill({.bottom = BottomBandHeight, .top = 30.f}).Clip(Theme::Corner);
    view._characterPortraitContainer = portraitArea;
    view._characterPortrait = Icon(portraitArea, {}, PortraitSize).On(Anchor::Center);
    view._uiShiny = Group(card, "Shine").Fill().Clip(Theme::Corner).Shine();

    // Owned.
    const auto unlocked = Group(card, "Unlocked").Fill();
    view._unlockedObject = unlocked;
    // Class None has no entry here, so a lookup has to allow for a miss. The paint icon set on the
    // badge below is just a starting value.
    view._classModels = {{CharacterClassType::Paint, "classes/paint"},
                         {CharacterClassType::Shield, "classes/shield"},
                         {CharacterClassType::Speed, "classes/speed"},
                         {CharacterClassType::Vision, "classes/vision"}};
    const auto classDisc = Disc(unlocked, Theme::Glass, 76.f).At(Anchor::TopLeft, 12.f, 12.f);
    view._classBadge = classDisc;
    view._classImage = Icon(classDisc, "classes/paint", 56.f).On(Anchor::Center);
    view._levelText = Title(unlocked, {}, Theme::SmallText).Dock(Anchor::Bottom, 56.f, BottomBandHeight + 4.f, 12.f);
    view._levelText->Owner().Add<TextCustomMaterialTag>(
        std::vector<MaterialEntry>{{std::string(LegendaryMaterial), LegendaryLook}});
    // The progress bar, the upgrade button and the max-level text all fill this one group, so they
    // are alternatives. It is 84 - 8 = 76 high, and the bar's insets of 10 above and below leave
    // it its 56.
    const auto bottom = Group(unlocked, "Bottom").Dock(Anchor::Bottom, BottomBandHeight - 8.f, 14.f, 16.f);
    const auto fill = Bar(bottom, Tones::Neutral, Ground::Color, 56.f).Fill({.bottom = 10.f, .top = 10.f});
    view._fillbarContainer = fill;
    view._fillbarFill = fill.fill;
    view._fillText = fill.label;
    view._bubble = Icon(fill, "cards", 64.f).At(Anchor::Left, -22.f, 0.f);
    const auto upgrade = TextButton(bottom, "Upgrade", Literal({}), Tones::Go, ButtonSize::Small).Fill();
    view._upgradeButton = upgrade;
    view._upgradeButtonView = upgrade->Owner().Get<UIButtonView>();
    view._buttonViews.push_back(view._upgradeButtonView);
    // The button's own label is empty and switched off, because the Price or the Video group
    // inside its content takes its place.
    upgrade.label->Owner().SetActive(false);
    const auto price = Group(upgrade.content, "Price").Fill();
    view._upgradePriceGroup = price;
    const auto amount = Amount(price, "coin", {}, Theme::SmallText).On(Anchor::Center);
    view._upgradeCostText = amount.label;
    view._upgradeCostIcon = amount.icon;
    view._upgradeCtaText = Text(price, {}, 1.f).Hidden();
    const auto rv = Group(upgrade.content, "Video").Fill().Hidden();
    view._upgradeRvGroup = rv;
    Amount(rv, "video", "Free", Theme::SmallText).On(Anchor::Center);
    view._maxLevelText = Title(bottom, "CharacterPowers/cp_ui_power_maxed", Theme::BodyText).Fill().Tint(Theme::Gold);
    view._upgradeArrow = Icon(unlocked, "arrow-up", 76.f).Tint(Tones::Go.face).At(Anchor::TopRight, 8.f, 8.f).Hidden();
    view._newText = Tag(unlocked, "CharacterPowers/cp_ui_new", Tones::Danger).On(Anchor::TopRight, -52.f, -24.f);
    view._badge = Badge(unlocked).On(Anchor::TopRight, -20.f, -20.f).Hidden();

    // Not owned.
    const auto locked = Group(card, "Locked").Fill().Hidden();
    // The locked group starts hidden and the unlocked one visible, so a new card has the owned
    // look until the view sets it up.
    view._lockedObject = locked;
    view._cardLockedBackground = Box(locked, Theme::Ink.WithAlpha(0.35f), Theme::Corner).Fill();
    const auto lock = Group(locked, "LockAnchor").Size(130.f).On(Anchor::Center, 0.f, 0.f);
    // The handle points at the anchor around the lock button, so moving the anchor carries the
    // button along without touching the button's own placement.
    view._lockedIcon = &lock.GetRect();
    const auto lockButton = IconButton(lock, "Lock", "lock", Tones::Locked, 120.f).On(Anchor::Center);
    view._lockedButton = lockButton->Owner().Get<UIButtonView>();
    // The face of a locked card answers as its lock, so that the keys' ring stops at the card once.
    lockButton.Add<RingPassesOver>();
    view._buttonViews.push_back(view._lockedButton);
    view._lockedText = Text(locked, "CharacterPowers/cp_ui_locked", Theme::SmallText)
                           .Dock(Anchor::Bottom, 56.f, 18.f, 12.f)
                           .Tint(Colors::White);
    // White with an outline, as it stands over the grey shade and the dark silhouette.
    view._missionText = Title(locked, {}, Theme::SmallText)
                            .Named("Mission")
                            .Dock(Anchor::Bottom, MissionHeight, 70.f, MissionSides)
                            .Hidden();
    view._missionText->SetAutoSize(MissionLeastText, Theme::SmallText);
    // Bottom alignment keeps a short mission close to its bar. The bar ends at 18 + 44 = 62 above
    // the card's foot and the text begins at 70, which leaves a gap of 8.
    view._missionText->SetAlignment(TextAlign::Bottom);
    view._missionText->SetWrapping(true);
    view._missionText->SetWrapsBelow(Theme::LeastText);
    view._missionText->SetBalancedLines(true);
    const auto missionBar = Bar(locked, Tones::Reward, Ground::Color, 44.f).Dock(Anchor::Bottom, 44.f, 18.f, 18.f);
    // The bar stands 18 above the foot, just as the locked text does, so it starts switched off to
    // keep the two from overlapping.
    missionBar->Owner().SetActive(false);
    view._missionProgressContainer = missionBar;
    view._missionFillImage = missionBar.fill;
    view._missionProgressText = missionBar.label;

    // The worn entry's tick.
    const auto check = Disc(card, Tones::Go.face, 84.f).On(Anchor::Top, 0.f, -6.f).Hidden();
    Icon(check, "check", 54.f).On(Anchor::Center);
    view._checkmark = check;

    view._upgradeParticles = ParticleImage::Build(
        card, "UpgradeBurst",
        Burst({.radius = 80.f, .lifetime = {0.5f, 0.9f}, .speed = {200.f, 600.f}, .size = {20.f, 46.f}}));

    // How to get it, over the card's top.
    const auto bubble = Group(card, "InfoBubble").Dock(Anchor::Top, BubbleHeight, -20.f, -10.f).Hidden();
    // The negative offsets of the bubble let it stand 20 above the card's top edge and 10 past
    // each side.
    Panel(bubble, Tones::Paper).Fill();
    view._bubbleText = Paragraph(bubble, {}, 30.f).Fill(18.f).Tint(Theme::Ink);
    view._infoBubble = bubble;
    // Waking comes last, so that all the handles above are set by the time the view's own start-up
    // code can run.
    return root.Wake(view);
}

} // namespace Corvel
