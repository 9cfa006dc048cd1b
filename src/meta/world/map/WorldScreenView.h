#pragma once

#include "core/services/CachedService.h"
#include "meta/world/WorldOpenModel.h"
#include "meta/world/WorldV3CountryModel.h"
#include "ui/framework/UIScreenView.h"
#include "ui/framework/UIViewData.h"
#include "utils/lighting/LightController.h"

namespace Corvel {

class Button;
class Image;
class Label;
class ParticleImage;
class RectTransform;
class UIButtonView;
class WorldController;
class WorldMapGraphic;
class WorldSimulationController;

struct WorldScreenData : ScreenData {
    WorldOpenModel Model;
};

/// The map of what the player owns. After a conquest it celebrates, and asks for the next country.
class WorldScreenView final : public UIScreenViewWith<WorldScreenData> {
public:
    static Ref<WorldScreenView> Build(Node& parent);

    /// Opened from its tab, and not as a step after a conquest.
    static bool IsBrowsing(WorldWorldOpenTypes type);

private:
    void BuildHeading(Node& parent);
    void BuildCard(Node& parent);

    void OnWake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnLateUpdate() override;

    Task<> CelebrateConquest(CancellationToken token);
    void OfferNextStep();
    void ShowLeague();
    void SetBrowsable(bool isBrowsable) const;
    void ShowOwnedCount();
    void Select(const Handle<WorldV3CountryModel>& country);
    void OnCountryTapped(const Handle<WorldV3CountryModel>& country);
    void Step(int direction);
    void Confirm();
    /// Home, with the chosen country to fill.
    Task<> GoFillCountry();
    void ShowCard();
    Color ColorOf(const WorldV3CountryModel& country) const;
    std::string StatusOf(const WorldV3CountryModel& country) const;

    CachedService<WorldController> _world;
    CachedService<WorldSimulationController> _simulation;
    Handle<WorldMapGraphic> _map;
    Handle<RectTransform> _pin;
    Handle<Image> _pinFlag;
    Handle<ParticleImage> _confetti;
    Handle<Label> _title;
    Handle<Image> _ownedFill;
    Handle<Label> _ownedCount;
    Handle<RectTransform> _card;
    Handle<Image> _flag;
    Handle<Label> _name;
    Handle<Label> _status;
    Handle<UIButtonView> _previous;
    Handle<UIButtonView> _next;
    Handle<UIButtonView> _zoomIn;
    Handle<UIButtonView> _zoomOut;
    Handle<UIButtonView> _confirm;
    Handle<Button> _confirmButton;
    Handle<Label> _confirmText;

    /// What the arrows step through.
    CountryList _candidates;
    Handle<WorldV3CountryModel> _selected;
    bool _isChoosing = false;
    /// The lights that the map took over, given back as it closes.
    LightIds _lightsBefore = LightIds::Home;
};

} // namespace Corvel
