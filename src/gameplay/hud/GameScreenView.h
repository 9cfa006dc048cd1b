#pragma once

#include "economy/header/HeaderView.h"
#include "engine/scene/Template.h"
#include "ui/framework/UIScreenView.h"
#include "ui/progress/LevelProgressController.h"

namespace Corvel {

/// The screen over a match.
// TODO(gameplay/hud): everything on it
class GameScreenView final : public UIScreenView {
public:
    static Ref<GameScreenView> Build(Node& parent) {
        Draft root(parent, "GameScreen");
        auto& view = root->Add<GameScreenView>();
        view.CreateContent(UITransitions::Fade());
        return root.Wake(view);
    }

    void UAHideGamePlayUI(bool /*hide*/) {}

private:
    void OnOpen() override {
        ServiceController::Get<HeaderView>()->Hide();
        ServiceController::Get<LevelProgressController>()->Show(/*instantly=*/false);
    }

    void OnClose() override {
        ServiceController::Get<HeaderView>()->Show();
        ServiceController::Get<LevelProgressController>()->Hide(/*instantly=*/false);
    }
};

} // namespace Corvel
