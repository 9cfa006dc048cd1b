#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class DebuggerMenu;
class VandorField;

/// The host of the debug menu's sections. It builds them when the menu is first opened, and from then on as they come.
/// A section is known by its class, so two objects of one class share a block. One that is destroyed drops out.
class VandorDebugger final : public Component, public IService {
public:
    using Section = Handle<IDebuggable>;

    // What a section usually calls: these do nothing when the game has no debug menu.
    static void TryAdd(const Section& section, std::string title = {}, int order = 0);
    static void TryRemove(const Section& section);
    static void TryRefresh(const Section& section);

    void OnServiceInitialize() override;

    /// Without a title, the class name is shown. Lower orders come first.
    void Add(const Section& section, std::string title = {}, int order = 0);
    void Remove(const Section& section);
    /// The section's fields ask their getters again.
    void Refresh(const Section& section);
    void Refresh(std::string_view groupName);
    /// Redraws the page.
    void Refresh();
    void RefreshTimeGroup();

    void TryInitialize();
    bool IsInitialized() const { return _isInitialized; }
    /// Empty when there is none.
    Handle<FieldGroup> FindGroup(std::string_view groupName) const;
    std::vector<Ref<FieldGroup>> FieldGroupsOrdered() const;

    const Handle<DebuggerMenu>& RuntimeMenu() const { return _runtimeMenu; }
    void SetRuntimeMenu(Handle<DebuggerMenu> menu) { _runtimeMenu = std::move(menu); }
    bool IsRuntimeMenuDirty() const { return _isRuntimeMenuDirty; }
    void MarkRuntimeMenuDirty() { _isRuntimeMenuDirty = true; }
    void ClearRuntimeMenuDirty() { _isRuntimeMenuDirty = false; }

private:
    struct Registration {
        Section Debuggable;
        std::string Key;
        std::string Title;
        int Order = 0;
    };

    void OnUpdate() override;
    void OnDestroy() override;
    void DrawDebugger();
    FieldGroup& PlaceGroup(Handle<Object> section, std::string key, std::string title, int order);
    void BuildGroup(const Registration& registration);
    void RemoveGroup(std::string_view key);
    void DropDestroyedSections();

    std::vector<Registration> _customDebuggers;
    std::vector<Ref<FieldGroup>> _fieldGroups;
    Handle<DebuggerMenu> _runtimeMenu;
    Handle<VandorField> _timeLabel;
    bool _isInitialized = false;
    bool _isRuntimeMenuDirty = false;
    bool _isDirty = false;
};

} // namespace Corvel
