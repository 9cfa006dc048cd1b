#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxService.h"
#include "skins/view/SkinVfxType.h"

namespace Corvel {

class SkinView;

/// Requests, installs and drops one character's own effect. After a failed load it asks no more.
class UniqueCharacterVfxSource final : public AsyncBehaviour {
public:
    UniqueCharacterVfxSource(Handle<SkinView> skinView, UniqueCharacterVfxSlot slot)
        : _skinView(std::move(skinView)), _slot(std::move(slot)) {}

    bool IsInstalled() const { return static_cast<bool>(_installedRoot); }
    bool ShouldHide() const { return IsInstalled() && !_service->IsAllowed(); }

    /// The requests of one frame end in one effect, which the view starts with the values of the last.
    void Request(int sortingOrder, bool isContextForced, SkinVfxType context);
    void CancelRequest() { _isWanted = false; }
    void SetLowLod(bool isLowLod);
    void Despawn();

private:
    void OnDispose() override;

    bool IsRequestValid() const { return _isWanted && !_isLowLod && _service->IsAllowed(); }
    Task<> InstallAsync();
    Task<Handle<UniqueCharacterVfxRoot>> SpawnAsync();

    Handle<SkinView> _skinView;
    UniqueCharacterVfxSlot _slot;
    CachedService<UniqueCharacterVfxService> _service;
    Handle<UniqueCharacterVfxRoot> _installedRoot;
    int _sortingOrder = 0;
    bool _isContextForced = false;
    SkinVfxType _context = SkinVfxType::Default;
    bool _isWanted = false;
    bool _isPending = false;
    bool _hasFailed = false;
    bool _isLowLod = false;
};

} // namespace Corvel
