/*
 * Lays out the chest popup in code: it creates the nodes, fills the view's fields with them and
 * returns the woken view. RegisterParts stores a chest template for each of four rarities under a
 * key, and Build hands the same keys to the part view, so the two rarity lists have to agree. The
 * chest and its chips are moved by animator clips that find their targets by node name, which ties
 * the names given here to the clip tables. A full-screen blocker passes presses to the popup's tap
 * steps, and a lifted layer holds the card that flies over the discovery.
 */
#include "chests/popup/PowersChestPopupView.h"

#include "characters/discovery/CharacterDiscoveryScreenView.h"
#include "chests/popup/PowersChestCardView.h"
#include "chests/popup/PowersChestChipsView.h"
#include "chests/popup/PowersChestClassicDiscoveryView.h"
#include "chests/popup/PowersChestView.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/behaviours/AnimationListener.h"
#include "ui/behaviours/Switches.h"
#include "ui/effects/RectEffects.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyShortcut.h"
#include "ui/layout/LayoutHelpers.h"
#include "ui/motion/Rotators.h"
#include "ui/texts/LabelHelpers.h"

namespace Corvel {

using namespace Kit;

namespace {

// Side of the chest's art, from which its lights are scaled too: the halo is 750 across, and the
// beam is 275 wide and 850 high.
constexpr float ChestSize = 500.f;
/// A turn in about 40 seconds at 60 frames a second.
constexpr float RushRaysDegreesPerFrame = -0.15f;
/// Longer than the landing's dust lives.
constexpr float LandingSeconds = 1.f;
// Size of a slot in the grid, shared by the cursor card and its fallback start, so that a card
// taken from a slot begins its flight at the slot's size.
constexpr Vector2 SlotSize{260.f, 350.f};
constexpr float SlotGap = 24.f;
// With three rows of 350 and two gaps of 24 the grid is 1098 high, so it reaches from 390 to 1488
// below the top of the page.
constexpr float GridTop = 390.f;

/// Presses anywhere on the chest's screen go to the popup's tap steps.
class PowersChestPressArea final : public Component, public IPressHandler {
public:
    // Set by Build as soon as the component is added. Both handlers use it without a check, so it
    // must be set before the first press arrives.
    Handle<PowersChestPopupView> Popup;

private:
    void OnPointerDown(PointerEvent& /*event*/) override { Popup->PointerDown(); }
    void OnPointerUp(PointerEvent& /*event*/) override { Popup->PointerUp(); }
};

// States of the animator on ChestRoot. The clips move its child "Body", so that node has to keep
// its name and its place directly under the animator.
AnimatorController ChestStates() {
    // Each hop lands at the end, where the listener on the chest raises its first trigger.
    const auto hop = [](float lift, float squash) {
        // The event shares its time with the last keys, so it fires as the chest is back at rest.
        // For Tap1 the body is squashed to 0.86 at 0.08 s, is 40 up at 0.12 s, swells to 1.06 at
        // 0.22 s and lands at 0.34 s. If the hop's length changes, the event has to move with it.
        return AnimationClip{
            .tracks = {Animate::Scale("Body", {{0.f, 1.f}, {0.08f, squash}, {0.22f, 1.06f}, {0.34f, 1.f}}),
                       Animate::MoveY("Body", {{0.f, 0.f}, {0.12f, lift}, {0.34f, 0.f}})},
            .events = {{0.34f, "Trigger1"}}};
    };
    // The taps and the upgrade fall back to Idle through their next state. The two open states
    // have none, so the chest rests on their last pose until "Reset". The opening sequence sets
    // these triggers, swaps the art at times that fit these keys, and plays the two open states by
    // name when it is skipped.
    return {
        .states = {
            {.name = "Idle",
             .when = {When::Trigger("Reset")},
             .clip = {.tracks = {Animate::Scale("Body", {{0.f, 1.f}})}}},
            {.name = "Tap1", .when = {When::Trigger("Tap1")}, .next = "Idle", .clip = hop(40.f, 0.86f)},
            {.name = "Tap2", .when = {When::Trigger("Tap2")}, .next = "Idle", .clip = hop(60.f, 0.82f)},
            {.name = "Upgrade",
             .when = {When::Trigger("Upgrade")},
             .next = "Idle",
             .clip = {.tracks = {Animate::RotateZ(
                          "Body", {{0.f, 0.f}, {0.1f, -8.f}, {0.2f, 8.f}, {0.3f, -5.f}, {0.4f, 5.f}, {0.5f, 0.f}})}}},
            {.name = "ChestOpen",
             .when = {When::Trigger("Open")},
             .clip = {.tracks = {Animate::Scale("Body", {{0.f, 1.f}, {0.3f, 0.8f}, {0.5f, 1.2f}, {0.8f, 1.f}})}}},
            {.name = "ChestOpenWithChar",
             .when = {When::Trigger("OpenWithChar")},
             .clip = {.tracks = {Animate::RotateZ(
                                     "Body", {{0.f, 0.f}, {0.4f, -10.f}, {0.8f, 10.f}, {1.2f, -10.f}, {1.5f, 0.f}}),
                                 Animate::Scale("Body", {{0.f, 1.f}, {1.4f, 0.8f}, {1.7f, 1.25f}, {2.f, 1.f}})}}},
        }};
}

// Chips start in Waiting, and no trigger leads back to it. Active ends at a scale of 1.2, which is
// where Empty begins, so a lit chip shrinks without a jump.
AnimatorController ChipStates() {
    return {
        .states = {
            {.name = "Waiting", .clip = {.tracks = {Animate::Scale("Face", {{0.f, 1.f}})}}},
            {.name = "Active",
             .when = {When::Trigger("Active")},
             .clip = {.tracks = {Animate::Scale("Face", {{0.f, 1.f}, {0.12f, 1.35f}, {0.25f, 1.2f}}),
                                 Animate::Active("Face/Lit", {{0.f, 1.f}})}}},
            {.name = "Empty",
             .when = {When::Trigger("Empty")},
             .clip = {.tracks = {Animate::Scale("Face", {{0.f, 1.2f}, {0.15f, 0.8f}}),
                                 Animate::Active("Face/Lit", {{0.f, 0.f}}), Animate::Alpha("Face", {{0.f, 0.35f}})}}},
        }};
}

// Gives the key of the closed art, to which BuildChestPart adds "-open" for the other face. Common
// and any rarity not listed, such as Classic, share the common chest.
const char* ChestArt(CharacterRarityType rarity) {
    switch (rarity) {
    case CharacterRarityType::Rare:
        return "chests/rare";
    case CharacterRarityType::Epic:
        return "chests/epic";
    case CharacterRarityType::Legendary:
        return "chests/legendary";
    default:
        return "chests/common";
    }
}

/// One rarity's chest: the closed and the open art, with a white flash over each and an outline halo behind.
Ref<PowerChestPieceView> BuildChestPart(Node& parent, CharacterRarityType rarity) {
    Draft root(parent, "ChestPart");
    Place(root).Fill();
    auto& piece = root->Add<PowerChestPieceView>();
    const auto outline = Glow(root, Colors::White, ChestSize * 1.25f).On(Anchor::Center);
    piece.Objects.OutlineMaterials.push_back(outline.GetNode().Get<Graphic>());
    const std::string art = ChestArt(rarity);
    // Makes both faces in one pass. For Epic these are "chests/epic" and "chests/epic-open".
    for (const auto& [name, key] : {std::pair{"Closed", art}, std::pair{"Open", art + "-open"}}) {
        const auto face = Icon(root, key, ChestSize).On(Anchor::Center).Named(name);
        // Both faces sit in the same place, so just the closed one starts active.
        face.GetNode().SetActive(std::string_view(name) == "Closed");
        // The flash is a child of its face and uses the same art, so it has the same outline and
        // is shown or hidden along with that face.
        const auto flash = Icon(face, key, ChestSize).Fill().Tint(Colors::White).Named("Flash");
        flash->SetAlpha(0.f);
        // Flashes and faces are added in the same pass, so index 0 is the closed one and index 1
        // the open one in both lists.
        piece.Objects.HitMaterials.push_back(flash.GetNode().Get<Graphic>());
        piece.Objects._objects.push_back(face.GetNode());
    }
    return root.Wake(piece);
}

// A one-off puff that waits for a call to Play and runs on unscaled time. Particles leave at
// between half and the whole of the given speed, so 700 gives 350 to 700, and they live at most
// 0.9 seconds.
ParticleEffect Burst(std::string_view sprite, float count, Color color, float speed) {
    ParticleEffect effect{.playOnEnable = false,
                          .unscaledTime = true,
                          .shape = ParticleShape::Circle(60.f),
                          .lifetime = {0.5f, 0.9f},
                          .speed = {speed * 0.5f, speed},
                          .size = {30.f, 60.f},
                          .color = ParticleColor(color)};
    effect.drag = 3.f;
    effect.colorOverLife = OverLife::FadeOut();
    effect.sprite = std::string(sprite);
    effect.bursts = {{count}};
    return effect;
}

// The icon takes up the space from 10 to 94 at the left of the pill, so the number's box starts at
// 100 to stay clear of it.
Handle<PowersChestCounterView> Counter(Node& parent) {
    const auto pill = Box(parent, Theme::Ink.WithAlpha(0.55f), 40.f).Size(260.f, 96.f).Named("Counter");
    Icon(pill, "cards", 84.f).At(Anchor::Left, 10.f, 0.f);
    const auto number = Title(pill, Literal("0"), 64.f).Fill({.left = 100.f, .right = 16.f});
    auto& counter = pill.GetNode().Add<PowersChestCounterView>();
    counter._counterText = number;
    return counter;
}

// Makes one chip for each tap that opens the chest, so the row follows TapsToOpen by itself.
Handle<PowersChestChipsView> Chips(Node& parent) {
    const auto group = FadeGroup(parent, "Chips").Size(560.f, 80.f);
    const auto row = Row(group).Fill().Align(Anchor::Center);
    auto& chips = group.GetNode().Add<PowersChestChipsView>();
    chips._chipsCanvasGroup = group;
    for (int i = 0; i < PowersChestPopupView::TapsToOpen; ++i) {
        const auto chip = Group(row, "Chip" + std::to_string(i)).Size(80.f);
        const auto face = FadeGroup(chip, "Face").Fill();
        Disc(face, Theme::Ink.WithAlpha(0.45f), 56.f).On(Anchor::Center);
        // Hidden until the chip's Active clip switches it on as "Face/Lit". It lies over the dark
        // disc, which shows again when Empty switches it off.
        Disc(face, Tones::Reward.face, 56.f).On(Anchor::Center).Named("Lit").Hidden();
        // The animator sits on the chip and not on the face, because its clips look for "Face"
        // beneath their own node.
        chips._chips.push_back(&chip.GetNode().Add<Animator>(ChipStates()));
    }
    return chips;
}

} // namespace

void PowersChestView::RegisterParts() {
    using enum CharacterRarityType;
    for (const CharacterRarityType rarity : {Common, Rare, Epic, Legendary}) {
        // The template is kept and run later, after the loop has moved on, so the rarity is
        // captured by value.
        Assets::RegisterTemplate(PartKey("Chest", rarity),
                                 [rarity](Node& parent) { return BuildChestPart(parent, rarity); });
    }
}

// Builds from back to front, so nodes made later lie over their earlier siblings. Names such as
// "Body" are looked up by the animator and are not just labels.
Ref<PowersChestPopupView> PowersChestPopupView::Build(Node& parent) {
    Draft root(parent, "PowersChest");
    auto& view = root->Add<PowersChestPopupView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    view._backgroundColors = {Color::Hex(0x2FB89F), Color::Hex(0x3E8BEF), Color::Hex(0x8A5CF0), Color::Hex(0xF2A12E),
                              Color::Hex(0x2FB89F)};
    // Indexed by the rarity's value in ShowRushSprite, which uses the last colour for values past
    // the end and the first for Classic.
    view._rushColors = {Color::Hex(0x7FF2DC), Color::Hex(0x8CC8FF), Color::Hex(0xC7A8FF), Color::Hex(0xFFE08A)};
    view._rarityColors = {Colors::White, Color::Hex(0xDDF0FF), Color::Hex(0xF1E6FF), Color::Hex(0xFFF3C4)};

    const auto page = Group(content, "Page").Fill();
    view._popupContent = page;
    view._backgroundImage = Box(page, view._backgroundColors[0], 0.f).Fill().Named("Background");
    view._backgroundReveal = Disc(page, view._backgroundColors[1], 2600.f).On(Anchor::Center).Named("Reveal").Hidden();
    view._patternImage =
        Icon(page, "particles/rays", 1900.f).On(Anchor::Center, 0.f, 120.f).Tint(Colors::White.WithAlpha(0.12f));
    view._patternImage->Owner().Add<RotateView>(6.f);

    const auto rush = FadeGroup(page, "Rush").Fill().Hidden();
    // Transparent as well as hidden, because PlayRush switches the node on and fades it up from
    // whatever alpha it has.
    rush->SetAlpha(0.f);
    view._rushBackground = rush;
    view._rushBackgroundImage = Box(rush, view._rushColors[0], 0.f).Fill().Named("RushImage");
    // The rush's rays turn against the pattern's, a little in each frame, from the moment the rush shows.
    const auto rushRays =
        Icon(rush, "particles/rays", 2200.f).On(Anchor::Center, 0.f, 120.f).Tint(Colors::White.WithAlpha(0.35f));
    // The step is per frame and not per second, so at 120 frames a second a turn takes about 20
    // seconds instead of 40.
    auto& rushTurn = rushRays.Add<RotateLoop>(Vector3{0.f, 0.f, RushRaysDegreesPerFrame});
    rushTurn.SetEnabled(false);
    rush.Add<UIVFXComponentEnabler>(true, std::vector<Handle<Component>>{&rushTurn});

    const auto title = Group(page, "ChestTitle").Size(900.f, 150.f).At(Anchor::Top, 0.f, 210.f);
    view._chestTitle = title;
    view._titleText = Title(title, Literal({}), 120.f).Fill();
    view._legendaryTitleText = Title(title, Literal({}), 130.f).Fill().Tint(Color::Hex(0xFFE27A)).Hidden();
    // Its edge as thick as the ordinary title's, though its letters are larger.
    view._legendaryTitleText->Owner().Add<TextOutlineHelper>(view._titleText);

    // A soft light behind the chest, kept on it as it hops, and a beam that rises from it. The beam fades from its
    // top down, and stands upside down, so that it is brightest at the chest.
    const auto halo = Glow(page, Colors::White.WithAlpha(0.35f), ChestSize * 1.5f).On(Anchor::Center, 0.f, 60.f);
    // A child of the halo, so it follows the chest with it. Its centre is 300 above the halo's and
    // it is 850 high, so its lower end reaches 125 below the halo's centre, behind the chest.
    const auto beam = Glow(halo, Colors::White.WithAlpha(0.3f), ChestSize * 0.55f)
                          .Height(ChestSize * 1.7f)
                          .On(Anchor::Center, 0.f, ChestSize * 0.6f)
                          .Tilt(180.f)
                          .Named("Beam");
    beam.Add<UIAlphaGradientSetter>();

    // The chest in the middle, with the chips and the counter under it.
    const auto chestRoot = Group(page, "ChestRoot").Size(ChestSize).On(Anchor::Center, 0.f, 60.f);
    // Stays still while "Body" hops inside it, so the spiral, the added cards and the particles
    // under this node do not move with the chest.
    view._chestRoot = chestRoot;
    const auto spiral =
        Icon(chestRoot, "particles/ring", 900.f).On(Anchor::Center).Tint(Colors::White.WithAlpha(0.5f)).Hidden();
    spiral->Owner().Add<RotateView>(-180.f);
    view._spiral = spiral;
    const auto body = Group(chestRoot, "Body").Fill();
    view._chestAnimator = &chestRoot.GetNode().Add<Animator>(ChestStates());
    // The halo has to lie behind the chest and so cannot be a child of the body. It is told to
    // follow the body instead.
    halo.Add<CenterImage>(body.GetNode());
    auto& chest = body.GetNode().Add<PowersChestView>();
    chest._outlineColor = Colors::White.WithAlpha(0.45f);
    chest._scaleTransform = body.GetNode();
    view._chestView = chest;
    const auto part = Group(body, "Part").Fill();
    auto& partView = part.GetNode().Add<PowerChestPartView>();
    // The part view gets keys, not nodes. A rarity added here also needs its template in
    // RegisterParts.
    for (const CharacterRarityType rarity : {CharacterRarityType::Common, CharacterRarityType::Rare,
                                             CharacterRarityType::Epic, CharacterRarityType::Legendary}) {
        partView._prefabs.push_back({rarity, PowersChestView::PartKey("Chest", rarity)});
    }
    chest._powerChestPartViews.push_back(partView);
    view._addCardParent = Group(chestRoot, "AddCards").Size(0.f).On(Anchor::Center, 0.f, 120.f);

    const auto ui = Group(page, "ChestUI").Fill();
    // The counter, the chips and the tap text share this parent, so the opening can put them all
    // away with one call.
    view._chestUiElements = ui;
    const auto column = Column(ui, 24.f).At(Anchor::Bottom, 0.f, 300.f).Align(Anchor::Center);
    view._counterView = Counter(column);
    view._chipsView = Chips(column);
    view._tapText = Title(column, "CharacterPowers/cp_tap_to_upgrade", 64.f).Size(900.f, 90.f);

    // The grid into which the cards are dealt.
    const auto grid = Group(page, "Grid")
                          .Size(3.f * SlotSize.x + 2.f * SlotGap, 3.f * SlotSize.y + 2.f * SlotGap)
                          .At(Anchor::Top, 0.f, GridTop);
    auto& layout = grid.GetNode().Add<PowersChestLayoutController>();
    view._layoutController = layout;
    // A row starts 374 below the one before, at 0, 374 and 748, and the last ends at 1098, the
    // height of the grid.
    for (int r = 0; r < 3; ++r) {
        // A row gathers in its middle whichever of its slots are shown.
        const auto row = Row(grid, SlotGap)
                             .Size(3.f * SlotSize.x + 2.f * SlotGap, SlotSize.y)
                             .At(Anchor::Top, 0.f, static_cast<float>(r) * (SlotSize.y + SlotGap))
                             .Align(Anchor::Center)
                             .Named("Row" + std::to_string(r));
        layout._rows.push_back(row.GetRect());
        for (int c = 0; c < 3; ++c) {
            const auto slot = Group(row, "Slot" + std::to_string(3 * r + c)).Size(SlotSize.x, SlotSize.y);
            // Slots are stored in reading order, at index 3 * r + c: the last slot of the middle
            // row is number 5. Cards are dealt by this index.
            layout._layoutItems.push_back(slot.GetRect());
        }
    }
    // Cards live here and not in their slots, so one group can fade them all. The dealing moves
    // them to the slots' positions.
    const auto cardsGroup = FadeGroup(page, "Cards").Fill();
    view._cardsContainer = cardsGroup;

    const auto next = FadeGroup(page, "TapToContinue").Size(900.f, 100.f).At(Anchor::Bottom, 0.f, 50.f).Hidden();
    // SortCards switches this on and fades it in once the cards have been dealt.
    next->SetAlpha(0.f);
    Title(next, "TapToContinue", 64.f).Fill();
    view._tapToContinue = next;

    // The sequences pick effects by index, 1 for the shockwave and 3 for the rush, so the order
    // matters. They hang on ChestRoot and not on the body, so they can still play after
    // HideChestElements has switched the body off.
    view._effects[0] =
        ParticleImage::Build(chestRoot.GetNode(), "TapBurst", Burst("particles/star", 10.f, Colors::White, 700.f));
    view._effects[1] = ParticleImage::Build(chestRoot.GetNode(), "Shockwave",
                                            Burst("particles/ring", 3.f, Colors::White.WithAlpha(0.8f), 200.f));
    view._effects[2] =
        ParticleImage::Build(chestRoot.GetNode(), "Upgrade", Burst("particles/spark", 30.f, Theme::Gold, 1100.f));
    view._effects[3] =
        ParticleImage::Build(chestRoot.GetNode(), "Rush", Burst("particles/star", 40.f, Theme::Gold, 1400.f));
    // A puff of dust where a hop lands.
    ParticleEffect dust = Burst("particles/spark", 8.f, Colors::White.WithAlpha(0.7f), 380.f);
    // The dust is a smaller, tighter version of the common burst. Its lifetime stays at 0.9
    // seconds or less, which the one second of LandingSeconds has to outlast.
    dust.shape = ParticleShape::Circle(30.f);
    dust.size = {18.f, 36.f};
    const Handle<ParticleImage> landing = ParticleImage::Build(chestRoot.GetNode(), "Landing", dust);
    Place(landing->Owner()).On(Anchor::Bottom, 0.f, 30.f);
    // It shows only for its puff, and then switches itself off.
    const Handle<AutoDesactive> settle = landing->Owner().Add<AutoDesactive>();
    settle->Delay = LandingSeconds;
    landing->Owner().SetActive(false);
    // Hops raise Trigger1 as they land. The node is off between puffs, so it is switched on before
    // the burst is played and the delay to switch it off is started.
    chestRoot.GetNode().Add<AnimationListener>().Trigger1.Subscribe(landing.Get(), [landing, settle] {
        landing->Owner().SetActive(true);
        landing->Play();
        settle->Init();
    });

    // Presses anywhere start the taps; the reveals above take their own.
    const auto blocker = Box(content, Colors::White.WithAlpha(0.f), 0.f).Fill().Named("InputBlocker");
    // The box is fully transparent, so it has to be made a raycast target to take presses without
    // being seen.
    blocker->SetRaycastTarget(true);
    view._inputBlocker = blocker;
    blocker.GetNode().Add<PowersChestPressArea>().Popup = view;
    PressOnEnter(blocker.GetNode());
    view._escapeHurries = blocker.GetNode().Add<KeyShortcut>(Key::Escape);
    RingAroundWords(blocker.GetNode(), view._tapText->Owner());
    RingAroundWords(blocker.GetNode(), view._tapToContinue->Owner());

    view._classicDiscoveryView = PowersChestClassicDiscoveryView::Build(content, view);
    RingAroundWords(blocker.GetNode(), view._classicDiscoveryView->TapToOpenWords());
    view._classicDiscoveryView->Owner().SetActive(false);
    view._characterDiscoveryView = CharacterDiscoveryScreenView::Build(content);

    // The flight of a new character's card plays over the discovery, which waits behind it.
    const auto reveal = Group(content, "Reveal").Fill().Lift(UISortingOrder::Popups + 10);
    view._revealLayer = reveal;
    const auto cursor = FadeGroup(reveal, "CursorCard").Fill().Hidden();
    cursor->SetAlpha(0.f);
    view._cursorCardGroup = cursor;
    // The outer group is stretched over the screen while this inner node is moved, scaled and
    // turned, so the two jobs do not disturb each other.
    const auto inner = Group(cursor, "Inner").Size(SlotSize.x, SlotSize.y).On(Anchor::Center);
    view._cursorCardInner = inner.GetRect();
    view._cursorCard = PowersChestCursorCardView::Build(inner);
    // Where the flight begins when the reveal does not come from a dealt card.
    view._cardStartingRect =
        Group(content, "CardStart").Size(SlotSize.x, SlotSize.y).At(Anchor::Bottom, 0.f, 80.f).GetRect();

    return root.Wake(view);
}

} // namespace Corvel
