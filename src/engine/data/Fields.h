#pragma once

#include <string_view>
#include <vector>

/// Declares, once and in its public section, the fields by which a record is read, written and patched as JSON:
///
///     struct Reward {
///         std::string Id;
///         int Amount = 1;
///         std::optional<Rarity> MinimumRarity;
///         CORVEL_FIELDS(Id, Amount, Named("min_rarity", MinimumRarity))
///     };
///
/// It expands to a template, so only the files that hand the record to `JsonSerializer` compile any of it.
#define CORVEL_FIELDS(...)                                                                                             \
    template <class FieldSink>                                                                                         \
    void ListFields(FieldSink& sink) {                                                                                 \
        sink.Add(#__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__);                                                             \
    }

/// The same for a record that also has the fields of `Base`, which come first.
#define CORVEL_DERIVED_FIELDS(Base, ...)                                                                               \
    template <class FieldSink>                                                                                         \
    void ListFields(FieldSink& sink) {                                                                                 \
        Base::ListFields(sink);                                                                                        \
        sink.Add(#__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__);                                                             \
    }

namespace Corvel {

/// A field whose JSON key is not its name.
template <class T>
struct NamedField {
    std::string_view Key;
    T& Value;
};

template <class T>
NamedField<T> Named(std::string_view key, T& field) {
    return {key, field};
}

/// A list that a patch replaces whole, where it would append to a `std::vector`.
template <class T>
struct FixedArray : std::vector<T> {
    using std::vector<T>::vector;
    FixedArray(std::vector<T> items) : std::vector<T>(std::move(items)) {}

    static constexpr bool IsReplacedByPatch = true;
};

} // namespace Corvel
