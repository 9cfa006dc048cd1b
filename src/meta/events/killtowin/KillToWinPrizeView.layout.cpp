/*
 * Builds a prize and the slot card around it. The prize holds both of its forms, a chest and a
 * column of three rewards, in the same area, and `KillToWinPrizeView::Initialize` decides which is
 * seen. The slot adds a medal, a highlight and an overlay, the last two starting invisible until
 * the screen switches them on.
 */
#include "meta/events/killtowin/KillToWinPrizeView.h"

#include "chests/ChestUIView.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float SlotWidth = 320.f;
constexpr float SlotHeight = 330.f;
constexpr float ChestSize = 170.f;
constexpr float RewardIconSize = 70.f;
constexpr float CheckSize = 64.f;
constexpr Color CheckColor = Color::Hex(0x4FD167);
// Indexed by place from 0, so place 1 gets silver. Places beyond 2 make `at` throw.
constexpr std::array PlaceIcons = {"medal-gold", "medal-silver", "medal-bronze"};

} // namespace

Ref<KillToWinPrizeView> KillToWinPrizeView::Build(Node& parent) {
    Draft draft(parent, "Prize");
    // The top 90 are left free for the slot's medal.
    const auto root = Place(*draft).Fill({.top = 90.f});
    auto& view = draft->Add<KillToWinPrizeView>();

    const auto chest = Group(root, "Chest").Fill();
    view._chestGroup = chest;
    view._chest = ChestUIView::Build(chest, ChestSize);
    Place(view._chest->Owner()).On(Anchor::Center, 0.f, 10.f);
    view._chestCheckmark = Icon(chest, "check", CheckSize * 1.4f).On(Anchor::BottomRight, -50.f, 50.f).Tint(CheckColor);

    const auto rows = Column(root, 6.f).Fill(Insets::All(12.f)).Align(Anchor::Center);
    // The order is fixed, as the view reaches the rows by index: 0 for coins, 1 for gems, 2 for
    // the skin.
    for (std::size_t index = 0; index < view._rewards.size(); ++index) {
        const auto row = Row(rows, 8.f).Named("Reward" + std::to_string(index)).Height(RewardIconSize);
        RewardSet& set = view._rewards.at(index);
        set.Container = row;
        // The skin's row starts with the coin icon too, but isn't shown until `LoadSkinIcon` has
        // replaced it.
        set.Icon = Icon(row, index == 1 ? "GE" : "CO", RewardIconSize);
        set.Text = Text(row, {}, Theme::BodyText);
        set.Checkmark = Icon(row, "check", CheckSize).Tint(CheckColor);
    }
    return draft.Wake(view);
}

Ref<KillToWinPlayerSlotView> KillToWinPlayerSlotView::Build(Node& parent, int place) {
    Draft draft(parent, "Slot" + std::to_string(place));
    Place(*draft).Size(SlotWidth, SlotHeight);
    auto& view = draft->Add<KillToWinPlayerSlotView>();
    const auto card = Card(*draft).Fill();
    view._highlight = Frame(card, Tones::Reward.face, Theme::Corner, 12.f).Fill(-6.f);
    // Kept active at zero alpha, because `SetActive` on the slot fades it rather than switching
    // its node.
    view._highlight->SetAlpha(0.f);
    Icon(card, PlaceIcons.at(static_cast<std::size_t>(place)), 110.f).At(Anchor::Top, 0.f, -20.f);
    view._prize = KillToWinPrizeView::Build(card);
    const auto overlay = Box(card, Theme::Dimming, Theme::Corner).Named("Taken").Fill().Hidden();
    view._disabledOverlay = overlay;
    Title(overlay, "KillToWin/Taken", Theme::HeadingText).On(Anchor::Center, 0.f, 70.f).Width(SlotWidth - 40.f);
    return draft.Wake(view);
}

} // namespace Corvel
