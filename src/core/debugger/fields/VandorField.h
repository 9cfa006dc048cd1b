#pragma once

#include "core/debugger/FieldTypes.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

namespace Sdk::Debugger {
class Screen;
}

/// One labelled row of the debug menu. It keeps its value while its widgets come and go with each drawing.
class VandorField : public Object {
public:
    explicit VandorField(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    bool MatchesSearchText(std::string_view searchText) const;

    /// Adds a new widget for the field to the page.
    virtual void RuntimeDraw(Sdk::Debugger::Screen& screen) = 0;
    /// Asks the getters again, and shows the answer if the widget still exists.
    void Refresh();

protected:
    virtual void Reread() {}
    /// `show` brings the widget up to date: now, and at each `UpdateView` for as long as the widget lives.
    void BindView(const Object& view, Action show);
    void UpdateView() const;

private:
    std::string _name;
    Action _show;
};

/// A field whose value the user can change.
template <class T>
class EditableField : public VandorField {
public:
    EditableField(std::string name, T value, FieldSetter<T> onValueChanged, FieldGetter<T> refreshFunc = {})
        : VandorField(std::move(name)),
          _value(std::move(value)),
          _onValueChanged(std::move(onValueChanged)),
          _refreshFunc(std::move(refreshFunc)) {}

    const T& Value() const { return _value; }

    /// Shows a value without telling the section.
    void SetValue(T value) {
        _value = std::move(value);
        UpdateView();
    }

    /// Takes a value as if the user had entered it.
    void Submit(T value) {
        _value = std::move(value);
        if (_onValueChanged) {
            _onValueChanged(_value);
        }
        UpdateView();
    }

protected:
    void Reread() override {
        if (_refreshFunc) {
            _value = _refreshFunc();
        }
    }

    T _value;

private:
    FieldSetter<T> _onValueChanged;
    FieldGetter<T> _refreshFunc;
};

} // namespace Corvel
