#pragma once

#include "app/scenes/ServiceHost.h"
#include "core/camera/UiCameraController.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "features/FeatureTest.h"
#include "ui/framework/UIConfiguration.h"
#include "ui/framework/UIController.h"
#include "ui/framework/capture/UIPopupBackgroundBlitService.h"
#include "ui/kit/Kit.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavBarUnlocksController.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

/// A plain view with the usual transition of its kind. Each number is a type of its own.
template <class Base, int Number>
class SampleView final : public Base {
public:
    static Ref<SampleView> Build(Node& parent) {
        Draft root(parent, "Sample");
        auto& view = root->Add<SampleView>();
        if constexpr (std::derived_from<Base, UIPopupView>) {
            Kit::TextButton(Kit::Popup(view.CreateContent(UITransitions::Popup())), "Ok", Kit::Literal("OK"));
        } else {
            Kit::Sea(view.CreateContent(UITransitions::Fade()));
        }
        return root.Wake(view);
    }
};

/// The real interface scene, with the views that a test lists before it calls `StartUI`.
template <class Base = FeatureTest>
class UIFixture : public Base {
protected:
    void StartUI() {
        Node& root = Scenes::Active().Root().CreateChild("Scene", /*active=*/false);
        ServiceHost services(root, ServiceControllerIds::SceneUI, ServiceLayers::Scene);
        _ui = UIController::Build(root, _views, services.Build<UiCameraController>().GetCamera());
        // A gallery's camera stands for the game's, which leaves the interface's layers to the interface's camera.
        if constexpr (requires { this->View(); }) {
            this->View().SetCullingMask(
                ~(LayerBit(UiCameraController::UiLayer) | LayerBit(UiCameraController::FrontRowLayer)));
        }
        _navBar = NavBarController::Build(_ui->Owner());
        services.Assign(_ui);
        services.Assign(_navBar);
        services.Add<NavBarUnlocksController>();
        services.Assign(ToastController::Build(_ui->Owner()));
        services.Assign(MakeRef<UIPopupBackgroundBlitService>());
        root.SetActive(true);
    }

    /// Lets every load and transition end.
    static void Settle() { Base::RunSeconds(0.8f); }

    std::shared_ptr<UIConfiguration> _views = std::make_shared<UIConfiguration>();
    Handle<UIController> _ui;
    Handle<NavBarController> _navBar;
};

} // namespace Corvel
