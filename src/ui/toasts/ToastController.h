#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Corvel {

class Canvas;
class GeneralToastView;
class RectTransform;

/// Shows one short message over the interface. There is no queue: the latest wins. Offsets are in world units.
class ToastController final : public Component, public IService {
public:
    static constexpr int DefaultOrderInLayer = 100;

    /// `parent` is on the interface's canvas.
    static Ref<ToastController> Build(Node& parent);

    void OnServiceInitialize() override;

    void Show(std::string_view text, float positionOffset = 0.f, int orderInLayer = DefaultOrderInLayer);
    void ShowLocalizedToast(std::string_view localizationKey, std::string_view fallbackText, float positionOffset = 0.f,
                            int orderInLayer = DefaultOrderInLayer);
    /// Over the dimmed screen under a popup's panel, where it hides neither the popup's title nor what it offers.
    void ShowLocalizedToastUnder(const RectTransform& panel, std::string_view localizationKey,
                                 std::string_view fallbackText, int orderInLayer = DefaultOrderInLayer);
    void ShowStarRequirement(std::string_view text, int starRequirement, float positionOffset = 0.f,
                             int orderInLayer = DefaultOrderInLayer);
    void Hide(bool animated = false);
    void ShowTestToast() { Show("Come back later!"); }

private:
    void OnDestroy() override;

    Handle<Canvas> _canvas;
    Handle<GeneralToastView> _generalToastView;
};

} // namespace Corvel
