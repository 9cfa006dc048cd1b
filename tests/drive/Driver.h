#pragma once

#include "drive/DriveOptions.h"
#include "engine/data/Json.h"
#include "engine/input/Key.h"
#include "engine/math/Vector.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace Corvel {

class HeldNotices;
enum class PadButton;

/// The real game with no display, on a virtual clock, played the way that a player would. Points are window pixels
/// from the top left. What cannot be done throws `DriveError`. There is one at a time.
class Driver {
public:
    static constexpr float FrameSeconds = 1.f / 60.f;

    /// `start` is what boots the game; a test of the driver itself brings a scene of its own.
    explicit Driver(const DriveOptions& options = {}, const std::function<void()>& start = {});
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    ~Driver();

    void Wait(float seconds);
    /// False if the condition still fails after that much game time.
    bool WaitUntil(const std::function<bool()>& condition, float limitSeconds = 30.f);

    void Tap(Vector2 point);
    /// A button that a finger can reach now, by its path or the end of it.
    void Tap(std::string_view path);
    void Drag(Vector2 from, Vector2 to, float seconds);
    /// 0 is right and 90 is up; nothing lets go.
    void Steer(std::optional<float> degrees);
    void Press(Key key);
    /// While another is held down, as Control and V paste.
    void Press(Key modifier, Key key);
    /// While all of `held` are, as Control, Shift and Tab go back a tab.
    void Press(std::span<const Key> held, Key key);
    /// A pad's button pressed once, as the pad sends it.
    void Press(PadButton button);
    /// Holds a key down for that much game time, as a player steering with WASD or the arrows.
    void Hold(Key key, float seconds);
    void Type(std::string_view text);
    /// The application's pause, as when the window is minimised for that long.
    void Suspend(double seconds);
    /// The window loses the focus, as when the player looks at another window, or takes it back. It stays so until
    /// told otherwise.
    void Focus(bool focused);
    /// Clicks a desktop notice that the game showed, by its id. As the desktop does, the game comes to the front when
    /// it asks for that.
    void ClickNotice(int id);

    Json Ui() const;
    Json State() const;
    /// Draws the game as it stands, without running a frame: what a frame's drawing runs, with no picture kept.
    void Draw();
    /// Draws as `Draw` does, and writes a PNG.
    void Shot(const std::filesystem::path& file);

    /// Closes as the window would.
    void Quit();
    /// Also true once the game has asked to quit.
    bool HasQuit() const;

private:
    /// Sets the process up for a driven game, and undoes that however the game ends.
    class Session {
    public:
        explicit Session(const DriveOptions& options);
        ~Session();

    private:
        std::filesystem::path _temporaryData;
    };

    void RunFrame();

    std::optional<Session> _session;
    int _errorsAtStart;
    bool _isFocused = true;
    /// The desktop's notices, held where a player would see them until they are clicked.
    std::shared_ptr<HeldNotices> _notices;
};

} // namespace Corvel
