#include "meta/home/HomeScreenView.h"

#include "engine/scene/Template.h"
#include "gameplay/match/GameplayController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<HomeScreenView> HomeScreenView::Build(Node& parent) {
    Draft root(parent, "Home");
    auto& view = root->Add<HomeScreenView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    Sea(content);

    const Handle<UIButtonView> play =
        TextButton(content, "Play", Literal("PLAY")).Size(600.f, 200.f).At(Anchor::Bottom, 0.f, 320.f);
    play->Click.Subscribe(&view, [] { ServiceController::Get<GameplayController>()->Play(); });
    return root.Wake(view);
}

} // namespace Corvel
