/*
 * Builds the header's node tree and hands the view the nodes it drives. The strip carries what
 * slides and fades, while the particles sit beside it in a group of their own, which a hidden
 * strip does not switch off. The finished header starts put away, until OnServiceInitialize shows
 * it.
 */
#include "economy/header/HeaderView.h"

#include "economy/header/CurrencyParticleController.h"
#include "economy/header/CurrencyView.h"
#include "engine/scene/Template.h"
#include "meta/home/widgets/SettingsButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/widgets/ProfilePicView.h"

namespace Corvel {

using namespace Kit;

Ref<HeaderView> HeaderView::Build(Node& parent) {
    Draft root(parent, "Header");
    auto& view = Place(root).Fill().Lift(UISortingOrder::ScreensOverlay).Add<HeaderView>();
    view._canvas = root->Get<Canvas>();
    // The balances stand over every page: Tab reads the page first.
    root->Add<ReadAfterPage>();

    // The buttons and the wallet keep to a phone's width in the middle of a wider window.
    const auto strip = FadeGroup(root, "Strip").Dock(Anchor::Top, Height).Width(Theme::ScreenWidth);
    // ShownY and HiddenY are measured to the middle of the strip, so this pivot and Height must
    // change together with them.
    strip.GetRect().SetPivot(Vector2(0.5f));
    view._layoutTransform = strip;
    view._layoutGroup = strip;

    const auto buttons = Row(strip, 20.f).At(Anchor::Left, Theme::Margin, 8.f);
    const auto settings = SymbolButton(buttons, "Settings", "gear").Hidden();
    settings.Add<SettingsButtonView>(settings.icon);
    view._settingsButton = settings;
    const Ref<ProfilePicView> picture = ProfilePicView::Build(buttons, Theme::TouchTarget);
    view._profileButton = AsButton(picture->Owner()).Named("Profile").Hidden();

    const auto wallet = Row(strip, 48.f).Named("Wallet").At(Anchor::Right, Theme::Margin + 8.f, 10.f);
    for (const Currency currency : {Currency::CO, Currency::GE}) {
        const Ref<CurrencyView> counter = CurrencyView::Build(wallet, currency);
        view._counters[currency].View = counter;
        // Show recolours the pills through this list; Find depends on the name of the pill's node.
        view._backgrounds.emplace_back(counter->Owner().Find("Pill")->Get<Graphic>());
    }

    // Comes after the loop, because the particles fly to the icons of counters that must exist by
    // now.
    view._particleController = Group(root, "Particles")
                                   .Add<CurrencyParticleController>(view.CounterOf(Currency::CO)->IconNode(),
                                                                    view.CounterOf(Currency::GE)->IconNode());
    view.PutAway();
    return root.Wake(view);
}

} // namespace Corvel
