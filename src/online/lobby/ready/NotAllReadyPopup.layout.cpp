#include "online/lobby/ready/NotAllReadyPopup.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "online/lobby/PlayerAvatar.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Sizes.h"

#include <algorithm>

namespace Corvel {

using namespace Kit;

namespace {

constexpr float CellHeight = 150.f;
constexpr float CellSpacing = 16.f;
constexpr float LineSpacing = 26.f;
constexpr float BottomInset = 40.f;
/// The sheet's lines besides the cards: the inset above the title, the title ribbon, the start button, the wait link
/// below it, the spaces between them and the inset below.
constexpr float SheetChrome = Theme::LargeCorner + Theme::Margin + Sizes::RibbonHeight + Sizes::LargeButtonHeight +
                              Theme::TouchTarget + 3.f * LineSpacing + BottomInset;
/// The least that stays clear above the sheet, so that a full party leaves the lobby's top in sight.
constexpr float ClearAbove = 200.f;

} // namespace

Ref<PartyPlayerCell> PartyPlayerCell::Build(Node& parent) {
    const auto card = Card(parent).Height(CellHeight).Named("Player");
    auto& cell = card.Add<PartyPlayerCell>();
    cell._bgImage = Box(card, Colors::White, Theme::Corner).Fill(6.f).Named("Background");
    cell._waveImage = Box(card, Colors::White, 8.f).Size(16.f, CellHeight - 40.f).At(Anchor::Left, 18.f, 0.f);
    const auto row = Row(card, 24.f).Fill(Insets::Sides(48.f, 12.f));
    const auto avatarRoot = Group(row, "AvatarRoot").Size(120.f);
    cell._avatar = PlayerAvatar::Build(avatarRoot, 120.f);
    Kit::Place(cell._avatar->Owner()).On(Anchor::Center);
    cell._loadingIcon = Symbol(avatarRoot, "refresh", 64.f).On(Anchor::Center).Named("Loading").GetNode();
    const auto words = Column(row, 0.f).Grow().Tall();
    cell._nameText = Text(words, {}, 50.f).Align(Anchor::Left).Wide().Grow().Named("Name");
    cell._statusText = Note(words).Align(Anchor::Left).Wide().Grow().Named("Status");
    cell._hostBadge = Tag(row, "Multiplayer/pa_host", Tones::Special).GetNode();
    const auto check = Disc(row, Tones::Go.face, 84.f).Named("Check");
    Symbol(check, "check", 56.f).On(Anchor::Center);
    cell._checkmark = check.GetNode();
    card.GetNode().SetActive(false);
    return cell;
}

Ref<NotAllReadyPopup> NotAllReadyPopup::Build(Node& parent) {
    Draft root(parent, "NotAllReady");
    Place(*root).Fill();
    auto& popup = root->Add<NotAllReadyPopup>();
    const auto container = FadeGroup(root, "Container").Fill();
    popup._containerCanvasGroup = container;
    Dimmer(container).Fill();
    Blocker(container).Fill();

    const auto sheet = Panel(container).Named("Sheet");
    popup._contentRect = sheet.GetRect();
    popup.FitSheet(2);
    // The sheet runs on under the screen's lower edge, by its corner: its last line stands clear of that edge.
    const auto column =
        Column(sheet, LineSpacing)
            .Fill(Insets{Theme::Margin, Theme::LargeCorner + Theme::Margin, Theme::Margin, BottomInset});
    Ribbon(column, "Multiplayer/pa_not_all_ready_title").Width(800.f);
    const auto list = Column(column, CellSpacing).Wide().Grow().Named("Players");
    popup._cardContainer = list.GetNode();
    popup._startAnywayButton =
        TextButton(column, "StartAnyway", "Multiplayer/pa_start_anyway", Tones::Go, ButtonSize::Large).Width(700.f);
    const auto wait = LinkButton(column, "Wait", "Multiplayer/pa_wait");
    // Plain ink on the white sheet, where the link's light colour over a dimmed screen would not read.
    wait.label->SetColor(Theme::Ink);
    popup._noThanksView = wait;
    // The sheet has no cross: Escape waits, as its words do.
    PressOnEscape(popup._noThanksView->Owner());
    container.GetNode().SetActive(false);
    return root.Wake(popup);
}

void NotAllReadyPopup::FitSheet(int cards) {
    const int rows = std::max(cards, 1);
    const float wanted =
        SheetChrome + static_cast<float>(rows) * CellHeight + static_cast<float>(rows - 1) * CellSpacing;
    const float height = std::min(wanted, Theme::ScreenHeight - ClearAbove);
    if (height != _sheetHeight) {
        _sheetHeight = height;
        Place(_contentRect->Owner()).Dock(Anchor::Bottom, height, -Theme::LargeCorner);
        _restY = _contentRect->AnchoredPosition().y;
    }
}

} // namespace Corvel
