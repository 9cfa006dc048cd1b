#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "ui/kit/Theme.h"

#include <optional>
#include <string>

namespace Corvel {

class Image;
class RectTransform;
class Sprite;

namespace Kit {
class Plate;
}

/// Moves a piece of a screen to where it goes when outfits are on, and back where it was when they are off.
class OutfitsRectTransformer final : public Component {
public:
    OutfitsRectTransformer(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot)
        : _anchoredPosition(anchoredPosition), _sizeDelta(sizeDelta), _pivot(pivot) {}

    Handle<RectTransform> Target;

private:
    void OnWake() override;
    void OnEnable() override;

    Vector2 _anchoredPosition;
    Vector2 _sizeDelta;
    Vector2 _pivot;
    Vector2 _initialAnchoredPosition{0.f};
    Vector2 _initialSizeDelta{0.f};
    Vector2 _initialPivot{0.5f};
};

/// Gives an image its picture, and a button its colours, of the screen with outfits while they are on.
class OutfitsSpriteReplacer final : public Component {
public:
    OutfitsSpriteReplacer(std::string mainSprite, std::optional<Kit::Tone> buttonState)
        : _mainSprite(std::move(mainSprite)), _buttonState(buttonState) {}

    Handle<Image> TargetImage;
    Handle<Kit::Plate> TargetButton;

private:
    void OnStart() override;

    std::string _mainSprite;
    std::optional<Kit::Tone> _buttonState;
    Ref<Sprite> _initialSprite;
    std::optional<Kit::Tone> _initialButtonState;
};

} // namespace Corvel
