#pragma once

#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <utility>

namespace Corvel {

class SkinModel;
class WorldV3CountryModel;

/// What one opening of the home screen shows.
class HomeModel final : public Object {
public:
    enum class RvTypes { None = 0, StartBigger = 1 };

    /// After every `SetSkinModel`, also of the same skin.
    Event<> SkinChange;

    /// Empty once the world is complete.
    Handle<WorldV3CountryModel> CountryModel;
    /// The country's painted share, 0..1.
    float Fill = 0.f;
    RvTypes RvType = RvTypes::None;

    const Handle<SkinModel>& GetSkinModel() const { return _skinModel; }
    void SetSkinModel(Handle<SkinModel> skin) {
        _skinModel = std::move(skin);
        SkinChange.Raise();
    }

private:
    Handle<SkinModel> _skinModel;
};

} // namespace Corvel
