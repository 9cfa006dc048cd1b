/*
 * Builds the nodes of the two profile sections and stores the handles that the popup's other
 * methods write to. BuildIdentity makes the card with the picture, the name and the edit bubble;
 * BuildAccount makes the sign-in button, the signed-in rows and the merge view. A subclass calls
 * both with its own panel, and must do so before OnWake and OnOpen, which use these handles
 * unchecked. Buttons are wired here as well, each to a method of the popup.
 */
#include "meta/home/profile/AProfilePopup.h"

#include "cloudsave/DataSavingMergeAccountsView.h"
#include "economy/display/RewardView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/object/Event.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/world/WorldPlayerProfileView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/widgets/SaveYourProgressView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PictureSize = 200.f;
constexpr int LongestName = 16;
/// Small enough for the longest name of the widest letters to fit the field whole.
constexpr float LeastNameText = 26.f;

// The button must carry a UIButtonView, as the result is used without a check.
Event<>& ClickOf(const Node& button) {
    return button.Get<UIButtonView>()->Click;
}

} // namespace

void AProfilePopup::BuildIdentity(Node& panel) {
    const auto card = Card(panel, Tones::Neutral).Named("Identity");
    AsRow(card, 30.f, {32.f, 44.f, 32.f, 32.f});
    _shinyVandorCard = card;
    // The shine does not start by itself on enable; PlayEffect starts it.
    _shine = card.Add<ShineEffect>(ShineSettings{.interval = -1.f, .playsOnEnable = false});

    const auto rim = Disc(card, Colors::White, PictureSize).Named("Picture");
    // The tray is 200 - 20 = 180 across and the clip radius is 200 / 2 - 10 = 90, half of that, so
    // the picture is cut to a circle inside a white rim 10 wide. Change both offsets together.
    const auto picture = Icon(Disc(rim, Theme::Tray, PictureSize - 20.f).Clip(PictureSize / 2.f - 10.f), {}).Fill();
    _worldPlayerProfileView = rim.Add<WorldPlayerProfileView>(Handle<Image>(picture));
    Symbol(Disc(rim, Tones::Go.face, 68.f).On(Anchor::BottomRight, -26.f, 26.f), "edit", 40.f);
    ClickOf(AsButton(rim)).Subscribe(this, &AProfilePopup::OnProfilePictureClicked);

    const auto naming = Column(card, 8.f).Grow();
    Title(naming, "Profile/Name", 42.f).Align(Anchor::Left);
    _username = TextField(naming, "Name");
    _username->SetCharacterLimit(LongestName);
    // The text shrinks from the body size down to the least size as the name grows.
    _username->GetLabel().SetAutoSize(LeastNameText, Theme::BodyText);

    // Starts hidden; OnProfilePictureClicked toggles it, and both of its buttons close it again.
    const auto bubble = Card(card, Tones::Night).Size(290.f, 160.f).On(Anchor::Left, 390.f).Named("Bubble").Hidden();
    AsRow(bubble, 20.f, {.bottom = 10.f});
    _editDeleteBubble = bubble;
    ClickOf(SymbolButton(bubble, "Edit", "edit", Tones::Go)).Subscribe(this, &AProfilePopup::OnProfileEditClicked);
    ClickOf(IconButton(bubble, "Remove", "trash", Tones::Danger, Theme::TouchTarget))
        .Subscribe(this, &AProfilePopup::OnProfileDeleteClicked);
}

void AProfilePopup::BuildAccount(Node& panel) {
    const auto account = Column(panel).Named("Account");
    _dataSavingGroup = account;
    _saveYourProgressView = SaveYourProgressView::Build(account);
    // The label is left empty, since SetDataSavingView picks its term by the kind of sign-in.
    const auto signIn = TextButton(account, "SignIn", {}, Tones::Go, ButtonSize::Small).WithIcon("cloud").Width(620.f);
    _signInGroup = signIn;
    _signInText = signIn.label;
    ClickOf(signIn).Subscribe(this, &AProfilePopup::OnSignIn);

    // Holds both the id row and the action row, so one SetActive switches everything that a
    // signed-in player sees.
    const auto signedIn = Column(account);
    _signOutGroup = signedIn;
    const auto identity = Row(signedIn);
    _signOutPlatformImage = Icon(identity, {}, 72.f);
    _userID = Text(identity).Align(Anchor::Left).Grow();
    ClickOf(SymbolButton(identity, "Copy", "copy")).Subscribe(this, &AProfilePopup::CopyUserIDToClipboard);

    const auto actions = Row(signedIn);
    ClickOf(TextButton(actions, "SignOut", "Profile/SignOut", Tones::Neutral, ButtonSize::Small).Grow())
        .Subscribe(this, &AProfilePopup::AskToSignOut);
    ClickOf(TextButton(actions, "Delete", "Profile/Delete", Tones::Danger, ButtonSize::Small).Grow())
        .Subscribe(this, &AProfilePopup::AskToDelete);
    // Hangs from the popup's content and not from the account column, so hiding _dataSavingGroup
    // does not reach it.
    _dataSavingMergeAccountsView = DataSavingMergeAccountsView::Build(Content());
}

} // namespace Corvel
