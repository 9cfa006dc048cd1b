#pragma once

#include "characters/screens/sorting/CharacterSelectionSorters.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class CharacterSelectionSortingButtonView;
class Image;
class RectTransform;
class UIButtonView;

/// The panel that slides up from the bottom of the selection grid with one button for each order.
class CharacterSelectionSortingView final : public Component {
public:
    static constexpr float ShowSeconds = 0.2f;
    static constexpr float HideSeconds = 0.25f;

    Event<CharacterSelectionSortingTypes> SortingTypeSelected;

    static Ref<CharacterSelectionSortingView> Build(Node& parent);

    void SetEnabled(bool isEnabled, bool instantly);
    void SetSelected(CharacterSelectionSortingTypes sortingType, bool instantly);
    bool IsShown() const { return _isShown; }
    const std::vector<Handle<CharacterSelectionSortingButtonView>>& Buttons() const { return _buttons; }

private:
    void OnStart() override;
    void OnDestroy() override;
    void Initialize();
    void SetCanvasEnabled(bool isEnabled);
    void OnHideClicked();
    void OnSortingSelected(CharacterSelectionSortingTypes sortingType);

    std::vector<Handle<CharacterSelectionSortingButtonView>> _buttons;
    Handle<Image> _background;
    Handle<RectTransform> _panel;
    float _shownY = 0.f;
    float _hiddenY = 0.f;
    Handle<UIButtonView> _hideButton;
    /// Holds all of the panel, and is off while it is hidden.
    Handle<Node> _canvas;
    bool _isInitialized = false;
    bool _isShown = false;
    float _backgroundAlpha = 0.f;
    CharacterSelectionSortingTypes _currentSortingType = CharacterSelectionSortingTypes::Rarity;
};

} // namespace Corvel
