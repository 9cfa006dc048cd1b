#pragma once

#include "engine/object/Object.h"

namespace Corvel {

/// The bases of what a view is handed when it opens. Derive a plain struct from `ScreenData` or `PopupData`.
struct UIViewData {};
struct ScreenData : UIViewData {};
struct PopupData : UIViewData {};

/// Carries a view's data. As an object it lasts to the end of the frame, so a callback in it may close its own view.
template <class TData>
class UIViewDataBox final : public Object {
public:
    explicit UIViewDataBox(TData value) : Value(std::move(value)) {}

    TData Value;
};

} // namespace Corvel
