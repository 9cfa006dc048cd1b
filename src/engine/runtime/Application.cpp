/*
 * Holds the state of the running game and turns its changes into notifications. Quit, Restart and
 * a damaged install only leave requests, which whoever runs the loop polls. The Set and Notify
 * functions act at once, and an unchanged value raises nothing. The plain state has no lock and
 * belongs to one thread; the attention flag and the damage record are atomic or under a mutex.
 */
#include "engine/runtime/Application.h"

#include "engine/object/Lifetimes.h"
#include "engine/runtime/Log.h"
#include "engine/scene/ComponentLoop.h"

#include <fmt/format.h>

#include <atomic>
#include <mutex>

namespace Corvel::Application {

const char* const Version = CORVEL_VERSION;

namespace {

// One assignment in Reset restores every default here and puts new events in place of the old.
struct State {
    int targetFrameRate = 60;
    bool isPaused = false;
    bool isFocused = true;
    bool isQuitting = false;
    bool isLeaving = false;
    bool isQuitRequested = false;
    std::optional<std::string> restart;
    Event<bool> pauseChanged;
    Event<bool> focusChanged;
    Event<> quitting;
    Event<> leaving;
} state;

std::atomic<bool> isAttentionRequested = false;
std::mutex damageMutex;
std::optional<std::string> damagedFile;
std::string damagedPackage;
// Tells whether damagedFile is set, so that IsQuitRequested need not take damageMutex.
std::atomic<bool> isDamaged = false;

} // namespace

int TargetFrameRate() {
    return state.targetFrameRate;
}
void SetTargetFrameRate(int framesPerSecond) {
    state.targetFrameRate = framesPerSecond;
}
bool IsPaused() {
    return state.isPaused;
}
bool IsFocused() {
    return state.isFocused;
}
bool IsQuitting() {
    return state.isQuitting;
}
void Quit() {
    state.isQuitRequested = true;
}
bool IsQuitRequested() {
    return state.isQuitRequested || isDamaged;
}
void Restart(std::string link) {
    // A later call replaces the link of an earlier one.
    state.restart = std::move(link);
    Quit();
}
const std::optional<std::string>& RestartRequest() {
    return state.restart;
}
void EndForDamagedInstall(std::string file, std::string package) {
    const std::scoped_lock lock(damageMutex);
    // The first report wins, so that file and package stay a matching pair. The message is written
    // before the move, which would leave nothing reliable to print.
    if (!damagedFile) {
        Log::Error(fmt::format("The game cannot go on without {}: it ends", file));
        damagedFile = std::move(file);
        damagedPackage = std::move(package);
        isDamaged = true;
    }
}
std::optional<std::string> DamagedInstallFile() {
    const std::scoped_lock lock(damageMutex);
    // A copy, as a reference would be read after the lock has gone.
    return damagedFile;
}
std::string DamagedInstallPackage() {
    const std::scoped_lock lock(damageMutex);
    return damagedPackage;
}
void RequestAttention() {
    isAttentionRequested = true;
}
bool TakeAttentionRequest() {
    // Reading and clearing in one step loses no request made in between. Several requests before a
    // call count as one.
    return isAttentionRequested.exchange(false);
}
Event<bool>& PauseChanged() {
    return state.pauseChanged;
}
Event<bool>& FocusChanged() {
    return state.focusChanged;
}
Event<>& Quitting() {
    return state.quitting;
}
Event<>& Leaving() {
    return state.leaving;
}

void SetPaused(bool paused) {
    // The new value is stored before anyone is told, so callbacks that ask IsPaused already see
    // it.
    if (std::exchange(state.isPaused, paused) != paused) {
        const Lifetimes::Scope scope;
        ComponentLoop::NotifyPause(paused);
        Log::Guard([paused] { state.pauseChanged.Raise(paused); });
    }
}

void SetFocused(bool focused) {
    if (std::exchange(state.isFocused, focused) != focused) {
        const Lifetimes::Scope scope;
        ComponentLoop::NotifyFocus(focused);
        Log::Guard([focused] { state.focusChanged.Raise(focused); });
    }
}

void NotifyLeaving() {
    // Set before the event is raised, so even a listener that calls this again cannot raise it
    // twice. Only Reset rearms it.
    if (!std::exchange(state.isLeaving, true)) {
        const Lifetimes::Scope scope;
        Log::Guard([] { state.leaving.Raise(); });
    }
}

void NotifyQuit() {
    if (!std::exchange(state.isQuitting, true)) {
        const Lifetimes::Scope scope;
        ComponentLoop::NotifyQuit();
        Log::Guard([] { state.quitting.Raise(); });
    }
}

void Reset() {
    state = {};
    const std::scoped_lock lock(damageMutex);
    damagedFile.reset();
    damagedPackage.clear();
    // Left set, it would have IsQuitRequested end the next game at once.
    isDamaged = false;
}

} // namespace Corvel::Application
