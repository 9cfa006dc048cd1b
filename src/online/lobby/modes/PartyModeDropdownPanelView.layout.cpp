/*
 * Builds the node trees of the mode cards and of the panel around them, and fills the private
 * handles through which the view code later shows, fades and fills them. The panel's Build makes a
 * card for each mode it lists and keeps them in `_cards`. Texts and pictures start empty and get
 * their content from Apply. Wake comes last, when all handles are in place.
 */
#include "online/lobby/modes/PartyModeDropdownPanelView.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Template.h"
#include "online/lobby/modes/PartyModeTheme.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PanelWidth = 760.f;
// Also enters the panel's height at the end of its Build.
constexpr float CardHeight = 200.f;

} // namespace

Ref<PartyModeOptionCard> PartyModeOptionCard::Build(Node& parent, MultiplayerGameMode mode,
                                                    const PartyModeTheme& theme) {
    const auto card =
        Card(parent).Height(CardHeight).Named(mode == MultiplayerGameMode::TeamBattle ? "TeamBattle" : "PaintBrawl");
    auto& option = card.Add<PartyModeOptionCard>();
    // Must be set for each card: the default is PaintBrawl, and Refresh finds a card by this
    // value.
    option._mode = mode;
    option._button = AsButton(card);
    AsRow(card, 28.f, {28.f, 28.f, 28.f, 28.f});
    const auto glow = Frame(card, Tones::Go.face, Theme::Corner, 10.f).Fill(-6.f).Named("Glow");
    option._selectedGlow = glow.GetNode();
    const auto art = Disc(card, theme.GetTint(mode), 150.f);
    option._illustration = Icon(art, {}, 100.f).On(Anchor::Center);
    const auto words = Column(card, 4.f).Grow();
    option._nameLabel = Text(words, {}, 54.f).Align(Anchor::Left).Wide();
    option._countLabel = Note(words).Align(Anchor::Left).Wide();
    const auto check = Disc(card, Tones::Go.face, 80.f).Named("Check");
    Symbol(check, "check", 52.f).On(Anchor::Center);
    option._selectedCheck = check.GetNode();
    const auto fresh =
        Tag(card, "CharacterPowers/cp_ui_new", Tones::Danger).On(Anchor::TopRight, 10.f, -24.f).Tilt(8.f);
    option._newBadge = fresh.GetNode();
    return option;
}

Ref<PartyModeDropdownPanelView> PartyModeDropdownPanelView::Build(Node& parent, float top) {
    Draft root(parent, "ModeList");
    Place(*root).Fill();
    auto& view = root->Add<PartyModeDropdownPanelView>();
    view._theme = &PartyModeTheme::Default();
    // Above the lobby while it is open; the pill stays above its dimmer.
    root->Add<Canvas>().SetSortingOrder(UISortingOrder::Screens + 6);

    const auto overlay = FadeGroup(root, "Overlay").Fill();
    Dimmer(overlay).Fill();
    // The fade group and the button share one node, so hiding the overlay takes its tap area away
    // with it.
    view._backgroundOverlay = overlay;
    view._backgroundOverlayButton = AsButton(overlay);
    // Escape closes the list as a tap beside it does.
    PressOnEscape(overlay);

    const auto content = Group(root, "Panel").Width(PanelWidth).At(Anchor::Top, 0.f, top);
    RectTransform& rect = content.GetRect();
    // With the pivot at the middle of the top edge, `top` places that edge, and scaling the height
    // keeps it fixed while the panel grows downwards.
    rect.SetPivot({0.5f, 1.f});
    view._content = content.GetNode();
    // Sits inside the scaled node, so folding acts on the outer node and fading on this one.
    const auto group = FadeGroup(content, "Group").Fill();
    view._panelGroup = group;
    const auto panel = Panel(group).Fill();
    const auto column = Column(panel, 20.f).Fill(Insets::All(28.f));
    const auto band = Box(column, Colors::White, Theme::SmallCorner).Height(90.f).Named("Heading");
    Title(band, "Multiplayer/pa_mode_title", 50.f).Fill(Insets::Sides(20.f, 6.f));
    // White is only the starting colour; Refresh replaces it with the current mode's tint.
    view._background = band;
    const auto cards = Column(column, 20.f).Wide();
    // Cards for both modes exist from the start and Refresh only switches and reorders them. A
    // further mode needs an entry here and a larger card count in the size below.
    for (const MultiplayerGameMode mode : {MultiplayerGameMode::PaintBrawl, MultiplayerGameMode::TeamBattle}) {
        view._cards.push_back(PartyModeOptionCard::Build(cards, mode, *view._theme));
    }
    // Comes to 90 + 2 * (200 + 20) + 80 = 610: the heading, two cards with a gap each, and 80 for
    // the rest, of which the column's insets take 56. The height counts both cards even if just
    // one mode is enabled.
    content.GetRect().SetSize({PanelWidth, 90.f + 2.f * (CardHeight + 20.f) + 80.f});
    return root.Wake(view);
}

} // namespace Corvel
