#include "cloudsave/DataSavingMergeAccountsView.h"

#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float SideWidth = 400.f;

/// One account's side: its name, its countries, and the button that keeps it. Answers the count's label.
Widget<Label> Side(Node& row, const std::string& name, const Caption& heading) {
    const auto side = Column(row, 24.f).Width(SideWidth).Named(name);
    const auto tray = Tray(side).Size(SideWidth, 360.f);
    Note(tray, heading).Dock(Anchor::Top, 56.f, 16.f, 22.f);
    Icon(tray, "world", 120.f).At(Anchor::Top, 0.f, 96.f);
    Note(tray, "MergeAccounts/Countries").Dock(Anchor::Bottom, 56.f, 16.f, 18.f);
    const auto count = Text(tray, {}, Theme::HeadingText).Named("Count").Dock(Anchor::Bottom, 84.f, 70.f, 12.f);
    return count;
}

} // namespace

Ref<DataSavingMergeAccountsView> DataSavingMergeAccountsView::Build(Node& parent) {
    Draft root(parent, "MergeAccounts");
    auto& view = root->Add<DataSavingMergeAccountsView>();
    // Over the whole popup that holds it, so that the question is answered before anything else is touched.
    Place(*root).Fill();
    Blocker(root).Fill();
    const auto popup = Popup(root, "MergeAccounts/Title");
    Paragraph(popup, "MergeAccounts/Body");

    const auto sides = Row(popup, 40.f);
    view._currentCountriesCountText = Side(sides, "Current", "MergeAccounts/Current");
    view._otherCountriesCountText = Side(sides, "Other", "MergeAccounts/Other");
    view._otherLastUsedText = Note(popup).Named("LastUsed");

    const auto choices = Row(popup, 40.f);
    view._selectCurrentAccountButton =
        TextButton(choices, "KeepCurrent", "MergeAccounts/KeepCurrent", Tones::Neutral).Width(SideWidth);
    view._selectOtherAccountButton = TextButton(choices, "SelectOther", "MergeAccounts/SelectOther").Width(SideWidth);
    // In the panel: under it, the words lay over the profile's buttons, and on a tall phone over home's.
    const auto cancel = DeclineRow(popup, "MergeAccounts/Cancel");
    PressOnEscape(cancel);
    view._cancelAccountMergeButton = cancel;

    const Ref<DataSavingMergeAccountsView> kept = root.Wake(view);
    root->SetActive(false);
    return kept;
}

} // namespace Corvel
