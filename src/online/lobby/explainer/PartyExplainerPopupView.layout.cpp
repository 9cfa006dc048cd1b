/*
 * Builds the explainer popup and the panels of its modes in code. RegisterPanels stores builders
 * under template keys, and a builder runs later, when its template is instantiated under the
 * popup's slot. Registration has to come before the popup loads a panel, because it looks the key
 * up first and gives up when it is not found.
 */
#include "online/lobby/explainer/PartyExplainerPopupView.h"

#include "engine/assets/Assets.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/ReadingMirror.h"
#include "engine/scene/Template.h"
#include "online/lobby/modes/PartyModeTheme.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float StepHeight = 170.f;

} // namespace

Ref<PartyExplainerPanelView> PartyExplainerPanelView::Build(Node& parent, std::vector<std::string> steps,
                                                            std::vector<std::string> icons) {
    Draft root(parent, "ExplainerPanel");
    // The height allows 170 for each step and 70 for each gap: three steps give 3 * 170 + 2 * 70 =
    // 650. The list must hold at least one step, as size() - 1 is unsigned.
    auto& panel =
        Place(*root).Size(820.f, steps.size() * StepHeight + (steps.size() - 1) * 70.f).Add<PartyExplainerPanelView>();
    const auto column = Column(root, 6.f).Fill();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // An arrow precedes each step but the first, so three steps get two arrows, stored from
        // top to bottom.
        if (i > 0) {
            const auto arrow = Group(column, "Arrow").Height(64.f).Wide();
            const auto sign = Symbol(arrow, "arrow-down", 56.f).On(Anchor::Center).Tint(Tones::Special.face);
            // Leaning towards where the next step's text begins.
            sign.GetNode().SetLocalEulerAngles({0.f, 0.f, 20.f});
            sign.GetNode().Add<ReadingMirror>();
            panel._arrowDividers.push_back(sign.GetRect());
        }
        const auto step = Tray(column).Height(StepHeight).Wide();
        const auto row = Row(step, 24.f).Fill(Insets::Sides(24.f, 12.f));
        const auto disc = Disc(row, Tones::Special.face, 120.f);
        // A step beyond the end of the icon list gets a star, so the list may be shorter than the
        // steps; surplus icons are ignored.
        Icon(disc, i < icons.size() ? icons[i] : "star", 84.f).On(Anchor::Center);
        Paragraph(row, steps[i], 46.f).Align(Anchor::Left).Grow().Tall();
    }
    return root.Wake(panel);
}

Ref<PartyExplainerPopupView> PartyExplainerPopupView::Build(Node& parent) {
    Draft root(parent, "Explainer");
    Place(*root).Fill();
    auto& view = root->Add<PartyExplainerPopupView>();
    // The view keeps a plain pointer, so the theme has to outlive it.
    view._theme = &PartyModeTheme::Default();
    const auto content = FadeGroup(root, "Content").Fill();
    view._content = content;
    Dimmer(content).Fill();
    Blocker(content).Fill();
    const auto box = FadeGroup(content, "Popup").Size(920.f, 1180.f).On(Anchor::Center);
    view._popup = box;
    const auto panel = Kit::Panel(box).Fill();
    Ribbon(panel, "Multiplayer/pa_how_to_play").Width(700.f).At(Anchor::Top, 0.f, -50.f);
    const auto slot = Group(panel, "Slot").Fill({50.f, 230.f, 50.f, 110.f});
    // LoadPanel instantiates the mode's panel under this node.
    view._panelParent = slot.GetNode();
    view._noThanksView =
        TextButton(panel, "GotIt", "Multiplayer/pa_explainer_ok", Tones::Go).Width(520.f).At(Anchor::Bottom, 0.f, 50.f);
    PressOnEnter(view._noThanksView->Owner());
    // Hides the content and not the root, so the component itself is not switched off with it.
    // Open, Close and IsShown work on this same node.
    content.GetNode().SetActive(false);
    return root.Wake(view);
}

void PartyExplainerPopupView::RegisterPanels() {
    Assets::RegisterTemplate("Party/Explainer/PaintBrawl", [](Node& parent) -> Ref<Object> {
        // Steps and icons pair up by position: paint, swords and trophy go with steps 1, 2 and 3.
        return PartyExplainerPanelView::Build(
            parent,
            {"Multiplayer/pa_paintbrawl_step1", "Multiplayer/pa_paintbrawl_step2", "Multiplayer/pa_paintbrawl_step3"},
            {"paint", "swords", "trophy"});
    });
    Assets::RegisterTemplate("Party/Explainer/TeamBattle", [](Node& parent) -> Ref<Object> {
        return PartyExplainerPanelView::Build(
            parent,
            {"Multiplayer/pa_teambattle_step1", "Multiplayer/pa_teambattle_step2", "Multiplayer/pa_teambattle_step3"},
            {"friends", "brush", "crown"});
    });
}

} // namespace Corvel
