#pragma once

#include <string>
#include <string_view>
#include <utility>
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

/// The members of a record's JSON that none of its fields takes, as a newer release wrote them. Listed among the
/// fields, it keeps them as they were read, each as its JSON text, and they are written again after the fields, so that
/// a record saved here keeps what the newer release put in it.
struct UnknownMembers {
    std::vector<std::pair<std::string, std::string>> Members;
};

/// A list that a patch replaces whole, where it would append to a `std::vector`.
template <class T>
struct FixedArray : std::vector<T> {
    using std::vector<T>::vector;
    FixedArray(std::vector<T> items) : std::vector<T>(std::move(items)) {}

    static constexpr bool IsReplacedByPatch = true;
};

} // namespace Corvel
