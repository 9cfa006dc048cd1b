#pragma once

#include "engine/object/Object.h"

#include <functional>
#include <string>

namespace Corvel {

class Sprite;

template <class T>
using FieldSetter = std::function<void(T)>;
template <class T>
using FieldGetter = std::function<T()>;

/// One row of a list field. The default one is the blank that fills a page.
struct ListFieldItem {
    ListFieldItem() = default;
    /// Without an id, the title serves as one.
    ListFieldItem(std::string title, std::string subtitle, std::string id = {})
        : ListFieldItem(std::move(title), std::move(subtitle), nullptr, std::move(id)) {}
    ListFieldItem(std::string title, std::string subtitle, FieldGetter<Ref<Sprite>> image, std::string id)
        : Title(std::move(title)),
          Subtitle(std::move(subtitle)),
          Image(std::move(image)),
          Id(id.empty() ? Title : id) {}

    std::string Title;
    std::string Subtitle;
    FieldGetter<Ref<Sprite>> Image;
    std::string Id;
};

enum class StoplightState { GreenLight = 0, YellowLight = 1, RedLight = 2 };

/// What a stoplight says in each of its states.
struct StoplightLabels {
    std::string Green;
    std::string Yellow;
    std::string Red;
};

} // namespace Corvel
