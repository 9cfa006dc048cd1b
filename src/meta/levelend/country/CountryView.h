#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/tween/Tween.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "meta/levelend/country/StadiumView.h"

namespace Corvel {

class CanvasGroup;
class CountryProgressIndicatorView;
class Image;
class IslandGraphic;
class WorldV3CountryModel;

/// A country as an island, filled with paint to a percentage, with the player's character standing on it.
/// It fits whatever rectangle it is placed in.
class CountryView final : public AsyncBehaviour {
public:
    /// `sortingOrder` is the character's: just above that of the screen's layer.
    static Ref<CountryView> Build(Node& parent, int sortingOrder, float characterHeight = 340.f);

    // What the character stands on
    void SetCountry(const Handle<WorldV3CountryModel>& country, bool showFlag);
    Task<> SetStadium(bool showRank, StadiumView::StadiumState state);
    void SetCircle();

    /// Also gives the paint its colour.
    void SetSkin(const Handle<SkinModel>& skin, SkinShowMode mode);
    /// 0..1 of the area.
    void SetProgress(float fill, bool instantly);

    /// Rises out of the sea.
    void Show();
    void SetEnabled(bool isEnabled);
    void SetAlpha(float alpha);
    void SetShadowColors(const Color& country, const Color& character);
    void SetLocalY(float y);
    /// How tall the island would stand if this view had that size.
    float LandHeightIn(Vector2 size) const;

    /// Empty until `SetStadium`.
    const Handle<StadiumView>& GetStadiumView() const { return _stadium; }
    const Handle<SkinDisplayView>& SkinDisplay() const { return _skinDisplay; }
    const Handle<CountryProgressIndicatorView>& ProgressIndicator() const { return _indicator; }

private:
    void OnLateUpdate() override;
    void SetGround(std::vector<Vector2> outline);
    void SetFill(float fill);

    Handle<CanvasGroup> _group;
    Handle<IslandGraphic> _island;
    Handle<SkinDisplayView> _skinDisplay;
    Handle<Node> _flagPole;
    Handle<Image> _flag;
    Handle<StadiumView> _stadium;
    Handle<CountryProgressIndicatorView> _indicator;
    Tween _filling;
};

} // namespace Corvel
