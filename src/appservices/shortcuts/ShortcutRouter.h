#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <string_view>

namespace Corvel {

class CharactersManager;
class ChestsController;
class GameFlowController;
class ShortcutsService;
class UIController;
class UIPopupView;
class UIScreenView;
struct ChestPrize;

enum class ChestType;

/// Carries out what a launcher shortcut opened the game for: the one free chest, at once or as soon as the game can
/// show it, a visit through the stay-with-us entry, or the help page.
class ShortcutRouter final : public Object, public IService, public IDisposable {
public:
    static constexpr std::string_view FreeChestSource = "shortcut_freechest";

    void OnServiceInitialize() override {}
    void Dispose() override { StopWaitingForMenu(); }

    void HandleFreeChest();
    void HandleStay();
    /// Opens the help page in the browser.
    void HandleHelp();
    /// The home screen's authority calls it whenever the home screen is current and no popup is open.
    void OnHomeShown();

    bool IsFreeChestPending() const { return _freeChestPending; }

private:
    bool TryClaimFreeChest(bool saveOnly);
    bool TryGrantFreeChest(bool saveOnly);
    bool IsChestOpeningBlocked() const;
    bool IsPopupOpen() const;
    void WaitForMenu();
    void StopWaitingForMenu();
    void OnPopupClosed(const Handle<UIPopupView>& popup);
    void OnScreenOpened(const Handle<UIScreenView>& screen);

    CachedService<ChestsController> _chests;
    CachedService<ShortcutsService> _shortcuts;
    CachedService<CharactersManager> _characters;
    CachedService<UIController> _ui;
    CachedService<GameFlowController> _gameFlow;
    Ref<ChestPrize> _deferredChest;
    ChestType _deferredChestType{};
    bool _homeShown = false;
    bool _freeChestPending = false;
};

} // namespace Corvel
