/*
 * Boots a real game in this process without a display and plays it through posted input, in frames
 * of a fixed length. The session redirects the process-wide data folder, clock, random seed and
 * screen size before the constructor writes preferences and starts the game, and its destructor
 * shuts the engine down and resets the folder, clock and size. Input is posted first and then met
 * by the game in RunFrame, which waits for I/O and does nothing after a quit. Ui and State read
 * the outcome without running a frame.
 */
#include "drive/Driver.h"

#include "app/Game.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "drive/GameReport.h"
#include "engine/async/Threads.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/object/Lifetimes.h"
#include "engine/platform/Links.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/window/Gamepads.h"
#include "engine/platform/window/GlSurface.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "features/ShippedConfiguration.h"
#include "features/cohorts/FeatureCohorts.h"
#include "features/devicetier/DeviceTierService.h"
#include "sdk/rating/AppRaterDialog.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/widgets/ModalDialog.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <cstdlib>

namespace Corvel {
namespace {

/// The clock stands still for I/O, but not for ever.
constexpr double LongestIoSeconds = 10.0;
// A day of game time, which is 5,184,000 frames at 60 a second and so fits an int with ease.
constexpr float LongestWaitSeconds = 24.f * 60.f * 60.f;
/// About as long as a finger rests on the glass.
constexpr float TapSeconds = 0.05f;

std::filesystem::path MakeTemporaryFolder() {
    // mkdtemp writes the chosen name over the six X's in place, so this must be a writable string,
    // and it holds the real path afterwards.
    std::string pattern = std::filesystem::temp_directory_path() / "corvel-drive-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw DriveError("cannot make a temporary data folder");
    }
    return pattern;
}

// Rounds to the nearest whole frame: 0.05 seconds is 3 frames, and 0.005 seconds is none. The
// range is checked first, so that the result fits the int.
int FramesIn(float seconds) {
    if (seconds < 0.f || seconds > LongestWaitSeconds) {
        throw DriveError(fmt::format("cannot run for {} seconds", seconds));
    }
    return Math::RoundToInt(seconds / Driver::FrameSeconds);
}

/// The window counts from the top and the screen from the bottom; the same step leads both ways.
Vector2 FlipY(Vector2 point) {
    return {point.x, Screen::Size().y - point.y};
}

void RequireInWindow(Vector2 point) {
    if (!Rect::FromMinMax({}, Screen::Size()).Contains(point)) {
        throw DriveError(fmt::format("{} {} is outside the window", point.x, point.y));
    }
}

/// A driven game plays the control group unless it is told otherwise, so that a journey does not depend on where a
/// hash puts its player.
void ForceCohort(std::string name) {
    if (name.empty()) {
        if (const char* setting = std::getenv("CORVEL_SOAK_COHORT")) {
            name = setting;
        }
    }
    if (name.empty()) {
        FeatureCohorts::ForceControl();
        return;
    }
    // Checked here so that a misspelt name stops the run and lists the choices.
    const std::vector<std::string> names = FeatureCohorts::Names();
    if (std::ranges::find(names, name) == names.end()) {
        throw DriveError(fmt::format("there is no cohort '{}'; there are {}", name, fmt::join(names, ", ")));
    }
    FeatureCohorts::Force(std::move(name));
}

/// A new player's tier, unless the run asks for the driver's own hardware to choose it.
void SeedTier(std::string name) {
    if (name.empty()) {
        const char* setting = std::getenv("CORVEL_SOAK_TIER");
        name = setting != nullptr ? setting : "High";
    }
    const std::string_view key = DeviceTierService::CurrentTierStorageKey;
    // A tier saved in the data folder wins over one that is asked for, so the name is not even
    // checked then. With "machine" the key stays unset, which leaves the choice to the game.
    if (name == "machine" || Preferences::HasKey(key)) {
        return;
    }
    // "Unknown" is a name of the enum too and would parse, so it is refused by itself.
    const auto tier = Enum::TryParse<DeviceTier>(name);
    if (!tier || *tier == DeviceTier::Unknown) {
        throw DriveError(fmt::format("there is no tier '{}'; there are High, Mid, Low and machine", name));
    }
    Preferences::SetInt(key, static_cast<int>(*tier));
    Preferences::Save();
}

Json Describe(const std::vector<CanvasSighting>& sightings) {
    Json list = Json::MakeArray();
    for (const CanvasSighting& sighting : sightings) {
        // The screen counts upwards, so YMax is the top edge. On a screen 960 high, a rect from y
        // 100 to 160 gets its corner at 960 - 160 = 800 and keeps its height of 60.
        const Vector2Int corner(glm::round(FlipY({sighting.rect.x, sighting.rect.YMax()})));
        const Vector2Int size(glm::round(sighting.rect.Size()));
        list.Add(Json::MakeObject({{"path", sighting.path},
                                   {"text", sighting.text},
                                   {"rect", Json::MakeArray({corner.x, corner.y, size.x, size.y})}}));
    }
    return list;
}

} // namespace

/// The desktop's notification service as a driven game meets it: what the game shows waits here, unclicked, and
/// everything else is the desktop's own form of the facility.
class HeldNotices final : public INotificationPlatform {
public:
    struct Notice {
        ShownNotification Shown;
        std::function<void()> OnClicked;
    };

    OsNotificationPermission PermissionStatus() const override { return _desktop.PermissionStatus(); }
    std::shared_ptr<INotificationPermissionRequest> RequestPermission() override {
        return _desktop.RequestPermission();
    }
    void RegisterChannel(const NotificationChannel& channel) override { _desktop.RegisterChannel(channel); }
    void Schedule(const ScheduledNotification& notification) override { _desktop.Schedule(notification); }
    void CancelAll() override {
        _held.clear();
        _desktop.CancelAll();
    }
    std::optional<int> OpeningNotificationId() const override { return _desktop.OpeningNotificationId(); }
    void Show(const ShownNotification& notification, std::function<void()> onClicked) override {
        // The permission is asked for at each notice, so one shown without it never reaches the
        // list that State reports.
        if (PermissionStatus() != OsNotificationPermission::Allowed) {
            return;
        }
        // One shown again under its id replaces the earlier one, as on the desktop.
        std::erase_if(_held, [&](const Notice& held) { return held.Shown.Id == notification.Id; });
        _held.push_back({notification, std::move(onClicked)});
    }

    const std::vector<Notice>& Held() const { return _held; }

    /// Its click, once it is off the list.
    std::function<void()> Take(int id) {
        const auto found = std::ranges::find(_held, id, [](const Notice& held) { return held.Shown.Id; });
        if (found == _held.end()) {
            throw DriveError(fmt::format("no desktop notice {} is shown", id));
        }
        // Moved out before the erase, which destroys the entry that holds it. The caller runs it
        // only after the list is settled, so a click may show or cancel notices itself.
        std::function<void()> click = std::move(found->OnClicked);
        _held.erase(found);
        return click;
    }

private:
    DesktopNotificationPlatform _desktop;
    std::vector<Notice> _held;
};

Driver::Session::Session(const DriveOptions& options) {
    GlSurface::EnsureHeadless();
    if (options.data.empty()) {
        _temporaryData = MakeTemporaryFolder();
    }
    // Preferences read before the game started were read from the player's own folder; the game must not go on
    // writing there.
    Preferences::Unload();
    // One level down, since the device's id is kept beside the save.
    Paths::SetDataDirectory(options.data.empty() ? _temporaryData / "corvel" : options.data);
    Screen::SetSize(options.size.x, options.size.y);
    Clock::MakeVirtual(options.date.Ticks());
    Random::Seed(options.seed);
}

Driver::Session::~Session() {
    // The engine goes first, while the clock and the data folder are still those of the driven
    // game, so that whatever it writes on its way out lands there. The temporary folder is removed
    // last, once nothing points to it.
    Engine::Shutdown();
    Clock::MakeReal();
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    Paths::SetDataDirectory({});
    if (!_temporaryData.empty()) {
        std::error_code ignored;
        // With an error code the removal does not throw for a file it cannot delete; an exception
        // leaving a destructor would end the process.
        std::filesystem::remove_all(_temporaryData, ignored);
    }
}

// The session is the first member, so it is set up before the error count is read and before the
// body runs, and it is destroyed after the other members. Errors logged earlier in the process
// stay out of this driver's count.
Driver::Driver(const DriveOptions& options, const std::function<void()>& start)
    : _session(std::in_place, options), _errorsAtStart(Log::ErrorCount()) {
    // Overlays come before the cohort, because the cohort is looked up among those of the
    // configuration. All of this has to be done before the game boots and reads it.
    for (const std::filesystem::path& overlay : options.overlays) {
        ShippedConfiguration::AddOverlayFile(overlay);
    }
    ForceCohort(options.cohort);
    SeedTier(options.tier);
    // An answer that the data folder already holds is kept, whatever the options say.
    if (options.notificationsAllowed && !Preferences::HasKey(DesktopNotificationPlatform::PermissionKey)) {
        Preferences::SetInt(DesktopNotificationPlatform::PermissionKey, 1);
        Preferences::Save();
    }
    _notices = std::make_shared<HeldNotices>();
    // In place before the boot, so that a notice shown during the start is held as well.
    NotificationPlatform::Set(_notices);
    Links::RecordInstead();
    start ? start() : Game::Start();
    // One frame runs here, so a caller's first look is at a game that has had a frame.
    RunFrame();
}

Driver::~Driver() = default;

void Driver::RunFrame() {
    if (!HasQuit()) {
        // I/O takes real time while the game's clock moves only with frames. Without this wait,
        // the number of frames that a load takes would depend on the speed of the machine.
        PendingIo::WaitForAll(LongestIoSeconds);
        Engine::RunFrame(FrameSeconds);
    }
}

void Driver::Wait(float seconds) {
    for (int left = FramesIn(seconds); left > 0; --left) {
        RunFrame();
    }
}

// Tests the condition before each frame and once more after the last. A limit of 1 second gives up
// to 61 tests over 60 frames, and a limit of 0 gives one test and no frame. After a quit the
// frames do nothing and the count simply runs out.
bool Driver::WaitUntil(const std::function<bool()>& condition, float limitSeconds) {
    for (int left = FramesIn(limitSeconds); !condition(); --left) {
        if (left == 0) {
            return false;
        }
        RunFrame();
    }
    return true;
}

// A drag that stays in place: 0.05 seconds is 3 frames with the finger down, between one frame for
// the press and one for the release.
void Driver::Tap(Vector2 point) {
    Drag(point, point, TapSeconds);
}

/// What is open, for a failure to name: the screen and the popups over it.
static std::string DescribeViews() {
    const auto ui = ServiceController::TryGet<UIController>();
    if (!ui) {
        return "no interface yet";
    }
    const Handle<UIScreenView> screen = ui->CurrentScreen();
    std::vector<std::string> popups;
    for (const Handle<UIPopupView>& popup : ui->OpenPopups()) {
        popups.emplace_back(popup->TypeName());
    }
    // Dialogs lie over every view, outside the popups' stack.
    for (const auto& dialog : Scenes::FindAll<ModalDialog>()) {
        popups.emplace_back(dialog->Owner().Name());
    }
    for (const auto& dialog : Scenes::FindAll<Sdk::AppRaterDialog>()) {
        popups.emplace_back(dialog->Owner().Name());
    }
    return fmt::format("screen {}, popups [{}]", screen ? screen->TypeName() : "none", fmt::join(popups, ", "));
}

void Driver::Tap(std::string_view path) {
    const auto button = CanvasQuery::FindButton(path);
    if (!button) {
        throw DriveError(fmt::format("no button '{}' can be reached now ({})", path, DescribeViews()));
    }
    // The button's point is in screen coordinates, and the other Tap takes window pixels. Drag
    // flips it back before it is posted.
    Tap(FlipY(button->reach));
}

// Only the start has to lie in the window; the path may lead out of it. The press gets a frame of
// its own at the start, then each step covers an equal share of the way. The last step has a share
// of exactly 1, so the pointer reaches the end before it is let go.
void Driver::Drag(Vector2 from, Vector2 to, float seconds) {
    RequireInWindow(from);
    // At least one step, or a drag of 0 seconds would be released where it began.
    const int frames = std::max(FramesIn(seconds), 1);
    Input::PostPointerMove(FlipY(from));
    Input::PostPointerButton(true);
    RunFrame();
    for (int frame = 1; frame <= frames; ++frame) {
        Input::PostPointerMove(FlipY(Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames))));
        RunFrame();
    }
    Input::PostPointerButton(false);
    RunFrame();
}

// Runs no frame, unlike the key presses, so the heading is first felt in the caller's next wait.
// Without a heading the stick is centred.
void Driver::Steer(std::optional<float> degrees) {
    Input::PostStick(degrees ? FromHeading(*degrees) : Vector2());
}

void Driver::Press(Key key) {
    // The press and the release get a frame each, so that the game sees the key down before it
    // sees it up.
    for (const bool down : {true, false}) {
        Input::PostKey(key, down);
        RunFrame();
    }
}

void Driver::Press(PadButton button) {
    for (const bool down : {true, false}) {
        Gamepads::Press(button, down);
        RunFrame();
    }
}

void Driver::Press(Key modifier, Key key) {
    Press(std::span<const Key>(&modifier, 1), key);
}

// The key goes down and up while the held ones are still down. Their release needs the extra frame
// at the end, or the next input would share a frame with it.
void Driver::Press(std::span<const Key> held, Key key) {
    for (const Key modifier : held) {
        Input::PostKey(modifier, true);
    }
    Press(key);
    for (const Key modifier : held) {
        Input::PostKey(modifier, false);
    }
    RunFrame();
}

void Driver::Hold(Key key, float seconds) {
    Input::PostKey(key, true);
    Wait(seconds);
    Input::PostKey(key, false);
    RunFrame();
}

void Driver::Type(std::string_view text) {
    Input::PostText(std::string(text));
    RunFrame();
}

void Driver::Suspend(double seconds) {
    // A constant day times 365 times 100, about 3.15 billion seconds. The limit can be far above
    // that of a wait because the clock jumps and no frames are run for the time.
    constexpr double Century = 100.0 * 365.0 * LongestWaitSeconds;
    if (seconds < 0.0 || seconds > Century) {
        throw DriveError(fmt::format("cannot pause for {} seconds", seconds));
    }
    // Held input is let go before the focus is lost, so no key is still down when the game
    // resumes. I/O that the pause sets off is waited for before the clock jumps, and so belongs to
    // the time before it.
    Input::PostReleaseAll();
    Application::SetFocused(false);
    Application::SetPaused(true);
    PendingIo::WaitForAll(LongestIoSeconds);
    Clock::Advance(seconds);
    Application::SetPaused(false);
    // Returns to what Focus last set, so a window that was in the background stays there after the
    // pause.
    Application::SetFocused(_isFocused);
    RunFrame();
}

void Driver::Focus(bool focused) {
    _isFocused = focused;
    Application::SetFocused(focused);
    RunFrame();
}

void Driver::ClickNotice(int id) {
    const std::function<void()> click = _notices->Take(id);
    // Clears a request left from before the click. The one tested below can then only come from
    // the click, and that alone brings the game to the front.
    Application::TakeAttentionRequest();
    if (click) {
        click();
    }
    if (Application::TakeAttentionRequest()) {
        Focus(true);
    } else {
        RunFrame();
    }
}

Json Driver::Ui() const {
    const Handle<Node> ring = Kit::KeyboardFocus::Focused();
    // The ring is null when no control has the keyboard's focus.
    return Json::MakeObject({{"buttons", Describe(CanvasQuery::Buttons())},
                             {"texts", Describe(CanvasQuery::Texts())},
                             {"ring", ring ? Json(CanvasQuery::PathOf(*ring)) : Json()}});
}

Json Driver::State() const {
    Json state = ReportGame();
    state.Set("errors", Log::ErrorCount() - _errorsAtStart);
    state.Set("objects", Object::LiveCount());
    state.Set("focused", Application::IsFocused());
    Json notices = Json::MakeArray();
    for (const HeldNotices::Notice& held : _notices->Held()) {
        notices.Add(Json::MakeObject({{"id", held.Shown.Id}, {"title", held.Shown.Title}, {"text", held.Shown.Text}}));
    }
    state.Set("notices", std::move(notices));
    Json links = Json::MakeArray();
    for (const std::string& link : Links::Recorded()) {
        links.Add(link);
    }
    state.Set("links", std::move(links));
    state.Set("shared", ShareSheet::SharedCount());
    state.Set("lastShared", ShareSheet::LastShared());
    return state;
}

void Driver::Draw() {
    const Lifetimes::Scope scope;
    Rendering::DrawCameras();
}

void Driver::Shot(const std::filesystem::path& file) {
    Draw();
    if (!Rendering::ReadPixels().SavePng(file)) {
        throw DriveError(fmt::format("cannot write '{}'", file.string()));
    }
}

void Driver::Quit() {
    // The pause comes while the game is still whole; the reset then runs the session's destructor,
    // which shuts the engine down. A second call finds no session and changes nothing.
    if (_session) {
        Engine::PauseForQuit();
    }
    _session.reset();
}

bool Driver::HasQuit() const {
    return !_session || Application::IsQuitRequested();
}

} // namespace Corvel
