/*
 * Assembles the nodes of a counter, its icon's two states and its glints, and stores in the view
 * the handles that its counting code uses.
 */
#include "economy/header/CurrencyView.h"

#include "engine/animation/Animator.h"
#include "engine/data/Enum.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyboardFocus.h"

namespace Corvel {

using namespace Kit;

namespace {

AnimatorController IconStates() {
    return {.states = {
                {.name = "Idle", .when = {When::Off("Collecting")}, .blend = 0.1f},
                {.name = "Collecting",
                 .when = {When::On("Collecting")},
                 .clip = {.loop = true, .tracks = {Animate::Scale("", {{0.f, 1.f}, {0.06f, 1.22f}, {0.16f, 1.f}})}}},
            }};
}

// Nothing plays on enable, since SetCollecting starts and stops the emitter. At 30 a second and
// lives of 0.3 to 0.5 seconds, about 9 to 15 glints are alive at once.
ParticleEffect Glints() {
    return {.sprite = "particles/spark",
            .loop = true,
            .playOnEnable = false,
            .unscaledTime = true,
            .rateOverTime = 30.f,
            .shape = ParticleShape::Circle(30.f),
            .lifetime = {0.3f, 0.5f},
            .speed = {120.f, 240.f},
            .size = {24.f, 44.f},
            .drag = 3.f,
            .sizeOverLife = OverLife::Pop()};
}

} // namespace

Ref<CurrencyView> CurrencyView::Build(Node& parent, Currency currency) {
    Draft root(parent, Enum::Name(currency));
    auto& view = Place(root).Size(310.f, 76.f).Add<CurrencyView>();
    view._currency = currency;
    // HeaderView hides and reveals a counter through this group, so the node must have one.
    root->Add<CanvasGroup>();

    const auto pill = Pill(root, currency == Currency::GE ? "gem" : "coin").Fill();
    pill.label.GetRect().Stretch({.left = 80.f, .right = 64.f});
    // The number has its own canvas so that SetCurrencyTextSortingEnabled can lift it apart from
    // the pill.
    pill.label.Add<Canvas>();
    view._text = pill.label;
    view._icon = pill.icon.Add<Animator>(IconStates());
    // Keeps pace with the count, which ignores the time scale as well.
    view._icon->SetUnscaledTime(true);
    view._particle = ParticleImage::Build(pill.icon, "Glints", Glints());
    view._plus = SymbolButton(root, "Plus", "plus", Tones::Go, 76.f).On(Anchor::Right, -24.f);
    // It opens the shop.
    view._plus->Add<OpensPage>();
    return root.Wake(view);
}

} // namespace Corvel
