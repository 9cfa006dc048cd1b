#pragma once

#include "engine/scene/Template.h"
#include "ui/framework/UIScreenView.h"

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
};

} // namespace Corvel
