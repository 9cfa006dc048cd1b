#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace Corvel {
namespace {

constexpr float StickDeadZone = 0.25f;
constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);
/// The pointer's button is kept after the keys.
constexpr std::size_t PointerIndex = KeyCount;

struct Switch {
    bool held = false;
    bool pressed = false;
    bool released = false;
    bool typed = false;
    /// A held key's repeats come in faster than slow frames: they are all counted, so that none is left to lag behind.
    int typings = 0;
    /// When it went down last, in presses since the start: of two opposite keys held, the later one steers.
    std::uint64_t downSince = 0;
    /// Pressed for what went before: until it is let go, it is down for nobody, its repeats included.
    bool spent = false;

    void Set(bool down, std::uint64_t& presses) {
        if (down && !held) {
            downSince = ++presses;
        }
        pressed |= down && !held;
        released |= !down && held;
        typed |= down;
        typings += down ? 1 : 0;
        held = down;
    }
    void BeginFrame() { *this = {.held = held, .downSince = downSince, .spent = spent}; }
};

/// What a switch did in frames that ran no fixed step, for the next step to see.
struct Unstepped {
    bool held = false;
    bool pressed = false;
    bool released = false;

    void Add(const Switch& frame) {
        held |= frame.held;
        pressed |= frame.pressed;
        released |= frame.released;
    }
};

struct Steer {
    Vector2 direction{0.f};
    bool isByKeys = false;
};

struct Move {
    Vector2 position;
};
struct Flip {
    std::size_t index;
    bool down;
    /// The window lets go, not the player.
    bool cancels = false;
};
struct Typing {
    std::string text;
};
using Ordered = std::variant<Move, Flip, Typing>;

/// A bit for each switch, the pointer's button last.
using SwitchSet = std::uint64_t;
static_assert(KeyCount + 1 <= 64);

struct InputState {
    std::array<Switch, KeyCount + 1> switches;
    /// Those that went down or up in this frame: only they have anything to forget when the next one begins, so a frame
    /// reads the rest of the keys only when it asks of them.
    SwitchSet stirred = 0;
    /// Those held down.
    SwitchSet held = 0;
    std::uint64_t presses = 0;
    std::array<Unstepped, KeyCount + 1> unstepped;
    Switch press;
    Vector2 pointer{0.f};
    Vector2 wheel{0.f};
    Steer steering;
    /// As the fixed step sees it.
    Steer stepSteering;
    bool inFixedStep = false;
    bool hasStepped = false;
    std::string text;
    std::vector<std::string> files;
    bool textEntry = false;
    bool edited = false;
    /// A key other than Shift, Control and Alt went down in this frame.
    bool keyWentDown = false;
    InputDevice device = InputDevice::Pointer;
    bool keysWait = false;
    bool pointerCancelled = false;

    std::vector<Ordered> posted;
    Vector2 postedWheel{0.f};
    Vector2 postedStick{0.f};
    std::vector<std::string> postedFiles;
};

InputState state;

Switch& SwitchOf(Key key) {
    return state.switches.at(static_cast<std::size_t>(key));
}

/// In a fixed step, what the switch did since the step before; elsewhere, in this frame.
bool Seen(bool(Switch::* inFrame), bool(Unstepped::* unstepped), std::size_t index) {
    return state.switches.at(index).*inFrame || (state.inFixedStep && state.unstepped.at(index).*unstepped);
}

bool Seen(bool(Switch::* inFrame), bool(Unstepped::* unstepped), Key key) {
    return Seen(inFrame, unstepped, static_cast<std::size_t>(key));
}

// Each Apply answers false when its event must wait for the next frame, so that the game sees what came before it:
// where a press landed, a press before its release, a deletion before the next letter.
bool Apply(const Move& move) {
    const Switch& button = state.switches[PointerIndex];
    if (button.pressed || button.released) {
        return false;
    }
    state.pointer = move.position;
    return true;
}

/// Enter and Space press what is in front: one that comes while a view is on its way goes, as a second click on a
/// button does, and never confirms what the view that comes asks before the player has seen it.
bool Confirms(std::size_t index) {
    return index == static_cast<std::size_t>(Key::Enter) || index == static_cast<std::size_t>(Key::Space);
}

bool IsModifier(std::size_t index) {
    return index == static_cast<std::size_t>(Key::Shift) || index == static_cast<std::size_t>(Key::Control) ||
           index == static_cast<std::size_t>(Key::Alt);
}

bool Apply(const Flip& flip) {
    // Those after a key that waits wait with it, so that they keep their order.
    if (state.keysWait && flip.index < KeyCount && !Confirms(flip.index)) {
        return false;
    }
    Switch& target = state.switches[flip.index];
    if (target.spent) {
        target.spent = flip.down;
        return true;
    }
    const bool repeats = flip.down && target.held && !target.released;
    if ((target.typed && !repeats) || target.released) {
        return false;
    }
    // Ctrl+Tab typed fast lets go of Ctrl before Tab, often within the frame that Tab went down in: the key pressed
    // is read with the modifiers that were down when it went down.
    if (!flip.down && target.held && state.keyWentDown && IsModifier(flip.index)) {
        return false;
    }
    const bool edits = flip.down && flip.index >= static_cast<std::size_t>(Key::Left) && flip.index < KeyCount;
    if (edits && !state.text.empty()) {
        return false;
    }
    state.edited |= edits;
    state.pointerCancelled |= flip.cancels && flip.index == PointerIndex && target.held;
    target.Set(flip.down, state.presses);
    const SwitchSet bit = SwitchSet{1} << flip.index;
    state.stirred |= bit;
    state.held = target.held ? state.held | bit : state.held & ~bit;
    state.keyWentDown |= flip.down && flip.index < KeyCount && !IsModifier(flip.index);
    return true;
}

bool Apply(const Typing& typing) {
    if (state.edited || state.keysWait) {
        return false;
    }
    state.text += typing.text;
    return true;
}

void ApplyPosted() {
    const auto waiting = std::ranges::find_if_not(
        state.posted, [](const Ordered& event) { return std::visit([](const auto& it) { return Apply(it); }, event); });
    state.posted.erase(state.posted.begin(), waiting);
}

/// Since when the later of two keys for one way has been held; 0 when neither is.
std::uint64_t HeldSince(Key key, Key otherKey) {
    const auto since = [](Key each) { return Input::IsKeyHeld(each) ? SwitchOf(each).downSince : 0; };
    return std::max(since(key), since(otherKey));
}

// Opposite keys held together do not cancel: the one pressed last steers, and letting it go gives the way back to the
// one still held, as a player who rolls from one key onto the other expects.
float KeyAxis(Key less, Key otherLess, Key more, Key otherMore) {
    const std::uint64_t falls = HeldSince(less, otherLess);
    const std::uint64_t rises = HeldSince(more, otherMore);
    if (falls == rises) {
        return 0.f;
    }
    return rises > falls ? 1.f : -1.f;
}

Vector2 ReadStick() {
    const float tilt = glm::length(state.postedStick);
    return tilt < StickDeadZone ? Vector2(0.f) : state.postedStick / std::max(tilt, 1.f);
}

Vector2 ReadKeys() {
    const Vector2 keys(KeyAxis(Key::A, Key::Left, Key::D, Key::Right), KeyAxis(Key::S, Key::Down, Key::W, Key::Up));
    return state.textEntry || keys == Vector2(0.f) ? Vector2(0.f) : glm::normalize(keys);
}

Steer ReadSteering() {
    const Vector2 keys = ReadKeys();
    return keys == Vector2(0.f) ? Steer{ReadStick(), false} : Steer{keys, true};
}

const Steer& SteeringNow() {
    return state.inFixedStep ? state.stepSteering : state.steering;
}

} // namespace

Vector2 Input::PointerPosition() {
    return state.pointer;
}

bool Input::IsPointerHeld() {
    return Seen(&Switch::held, &Unstepped::held, PointerIndex);
}

bool Input::WasPointerPressed() {
    return Seen(&Switch::pressed, &Unstepped::pressed, PointerIndex);
}

bool Input::WasPointerReleased() {
    return Seen(&Switch::released, &Unstepped::released, PointerIndex);
}

bool Input::WasPointerCancelled() {
    return state.pointerCancelled;
}

Vector2 Input::Wheel() {
    return state.wheel;
}

bool Input::IsKeyHeld(Key key) {
    return Seen(&Switch::held, &Unstepped::held, key);
}

bool Input::WasKeyPressed(Key key) {
    return Seen(&Switch::pressed, &Unstepped::pressed, key);
}

bool Input::WasKeyReleased(Key key) {
    return Seen(&Switch::released, &Unstepped::released, key);
}

bool Input::WasKeyTyped(Key key) {
    return SwitchOf(key).typed;
}

int Input::KeyTypings(Key key) {
    return SwitchOf(key).typings;
}

const std::string& Input::TypedText() {
    return state.text;
}

void Input::SetTextEntry(bool active) {
    state.textEntry = active;
}

bool Input::IsTextEntryActive() {
    return state.textEntry;
}

Vector2 Input::Steering() {
    return SteeringNow().direction;
}

Vector2 Input::Stick() {
    return ReadStick();
}

bool Input::IsPadInUse() {
    return state.device == InputDevice::Pad;
}

InputDevice Input::LastDevice() {
    return state.device;
}

bool Input::IsSteering() {
    return Steering() != Vector2(0.f);
}

bool Input::IsSteeringByKeys() {
    return SteeringNow().isByKeys;
}

bool Input::WasPressStarted() {
    return state.press.pressed;
}

bool Input::WasPressEnded() {
    return state.press.released;
}

std::span<const std::string> Input::DroppedFiles() {
    return state.files;
}

void Input::PostPointerMove(Vector2 position) {
    state.posted.emplace_back(Move{position});
}

void Input::PostPointerButton(bool down) {
    if (down) {
        state.device = InputDevice::Pointer;
    }
    state.posted.emplace_back(Flip{PointerIndex, down});
}

void Input::PostWheel(Vector2 notches) {
    state.postedWheel += notches;
}

void Input::PostKey(Key key, bool down) {
    if (down) {
        state.device = InputDevice::Keys;
    }
    state.posted.emplace_back(Flip{static_cast<std::size_t>(key), down});
}

void Input::PostPadKey(Key key, bool down) {
    if (down) {
        state.device = InputDevice::Pad;
    }
    state.posted.emplace_back(Flip{static_cast<std::size_t>(key), down});
}

void Input::PostText(std::string text) {
    state.device = InputDevice::Keys;
    state.posted.emplace_back(Typing{std::move(text)});
}

void Input::PostStick(Vector2 direction) {
    if (glm::length(direction) >= StickDeadZone) {
        state.device = InputDevice::Pad;
    }
    state.postedStick = direction;
}

void Input::PostDroppedFile(std::string path) {
    state.postedFiles.push_back(std::move(path));
}

void Input::PostReleaseAll() {
    for (std::size_t index = 0; index < state.switches.size(); ++index) {
        state.posted.emplace_back(Flip{.index = index, .down = false, .cancels = true});
    }
    state.postedStick = Vector2(0.f);
}

void Input::SpendConfirms() {
    for (const Key key : {Key::Enter, Key::Space}) {
        const auto index = static_cast<std::size_t>(key);
        Switch& confirm = state.switches[index];
        // One still to come was pressed before now all the same.
        const bool isPosted = std::ranges::any_of(state.posted, [index](const Ordered& event) {
            const Flip* flip = std::get_if<Flip>(&event);
            return flip && flip->index == index && flip->down;
        });
        if (!confirm.held && !isPosted) {
            continue;
        }
        confirm = {.downSince = confirm.downSince, .spent = true};
        state.held &= ~(SwitchSet{1} << index);
        state.unstepped[index] = {};
    }
}

void Input::SetKeysWait(bool wait) {
    state.keysWait = wait;
}

void Input::BeginFrame() {
    for (SwitchSet left = std::exchange(state.stirred, 0); left != 0; left &= left - 1) {
        state.switches[static_cast<std::size_t>(std::countr_zero(left))].BeginFrame();
    }
    state.text.clear();
    state.edited = false;
    state.keyWentDown = false;
    state.pointerCancelled = false;
    ApplyPosted();
    state.wheel = std::exchange(state.postedWheel, Vector2(0.f));
    state.files = std::exchange(state.postedFiles, {});
    state.steering = ReadSteering();
    state.press.BeginFrame();
    state.press.Set(IsPointerHeld() || IsSteering(), state.presses);
}

void Input::BeginFixedStep() {
    state.inFixedStep = true;
    state.stepSteering = ReadSteering();
}

void Input::EndFixedStep() {
    state.inFixedStep = false;
    state.hasStepped = true;
    state.unstepped = {};
}

void Input::EndFixedSteps(bool hasGameTimeRun) {
    if (!hasGameTimeRun) {
        state.unstepped = {};
    } else if (!state.hasStepped) {
        // Of the others, none did anything in the frame.
        for (SwitchSet left = state.stirred | state.held; left != 0; left &= left - 1) {
            const auto index = static_cast<std::size_t>(std::countr_zero(left));
            state.unstepped[index].Add(state.switches[index]);
        }
    }
    state.hasStepped = false;
}

void Input::Reset() {
    state = {};
}

} // namespace Corvel
