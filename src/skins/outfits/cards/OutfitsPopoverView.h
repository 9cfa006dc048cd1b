#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/canvas/Anchor.h"
#include "engine/canvas/input/PointerEvent.h"

#include <vector>

namespace Corvel {

class Label;
class OutfitsCardView;
class RectTransform;
class ScrollView;
class SkinModel;
class SkinOutfitData;

/// The panel that slides up from the bottom of the character screen with the outfits of one skin as cards. A
/// downward swipe closes it.
class OutfitsPopoverView final : public VandorBehaviour, public IDragHandler {
public:
    static constexpr float PanelHeight = 660.f;

    static Ref<OutfitsPopoverView> Build(Node& parent);

    const Handle<SkinModel>& SkinModel() const { return _skinModel; }
    const std::vector<Handle<OutfitsCardView>>& Cards() const { return _outfitsCardViews; }
    bool IsOpen() const { return _isOpen; }

    void Open(Handle<Corvel::SkinModel> skinModel, Action onClose, Action onSelect);
    void Close();
    void UpdateCount();
    void OnSwipe(LayoutAxis axis, bool isDown);
    void OnSelect();
    void OnUnlock() { UpdateCount(); }

private:
    void OnWake() override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    /// A card for each of the skin's outfits in the testing layer, the worn one selected.
    void ShowCards(const std::string& current);
    void ScrollToCard(const std::string& outfitId);

    Handle<Corvel::SkinModel> _skinModel;
    std::vector<Handle<OutfitsCardView>> _outfitsCardViews;
    std::vector<Handle<SkinOutfitData>> _outfitsToShow;
    Action _onClose;
    Action _onSelect;
    bool _isOpen = false;
    Vector2 _dragStart{0.f};
    /// Where the panel rests while open.
    Vector2 _restPosition{0.f};

    Handle<ScrollView> _outfitsScrollRect;
    Handle<Node> _outfitsCardContainer;
    Handle<RectTransform> _panelRectTransform;
    Handle<Label> _outfitsTitle;
    Handle<Label> _countText;
};

} // namespace Corvel
