#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"

#include <cstdint>
#include <string>

namespace Corvel {

class Button;
class Image;
class ITimeController;
class Label;
class SimpleManagerService;

enum class SimpleEnum : std::uint8_t { First, Second, Third };

/// An example of a plain record: public fields with their defaults.
struct SimpleDataStructure {
    SimpleEnum Type = SimpleEnum::First;
    int Value = 0;
    std::string Name;
};

/// An example of how a component is written here. It is compiled so that it stays true, and no scene uses it.
class VandorCodingStandard final : public AsyncBehaviour {
public:
    static constexpr int StandardVersion = 1;

    // Events are named in the past tense.
    Event<> ButtonClicked;
    Event<Vector3> PositionChanged;

    static Ref<VandorCodingStandard> Build(Node& parent);

    bool IsInitialized() const { return _isInitialized; }
    int Counter() const { return _counter; }
    const std::string& TitleText() const;
    Vector3 FinalPosition() const { return _position + Vector3(0.f, _offset, 0.f); }
    void SetPosition(Vector3 position);

private:
    void OnWake() override;
    void OnUpdate() override;
    void Callback_OnButtonClicked();
    void OnValueChanged();

    // Services are looked up on first use, and need only be declared here.
    CachedService<SimpleManagerService> _simpleManager;
    CachedService<ITimeController> _timeController;

    // What the scene owns is only observed.
    Handle<Button> _button;
    Handle<Image> _image;
    Handle<Label> _title;

    Vector3 _position{0.f};
    float _offset = 0.f;
    int _counter = 10;
    bool _isInitialized = false;
};

} // namespace Corvel
