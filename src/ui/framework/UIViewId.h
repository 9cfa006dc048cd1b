#pragma once

#include "engine/object/Object.h"

#include <string>

namespace Corvel {

/// Names a view class. `Of<T>()` needs T only declared, so a feature can speak of another's view without its header.
class UIViewId {
public:
    UIViewId() = default;
    explicit UIViewId(std::string name) : _name(std::move(name)) {}

    template <class T>
    static const UIViewId& Of() {
        static const UIViewId id(WithoutStar(TypeName<T*>()));
        return id;
    }

    const std::string& Name() const { return _name; }
    explicit operator bool() const { return !_name.empty(); }
    auto operator<=>(const UIViewId&) const = default;

private:
    static std::string WithoutStar(const std::string& pointerName) {
        return pointerName.substr(0, pointerName.size() - 1);
    }

    std::string _name;
};

} // namespace Corvel
