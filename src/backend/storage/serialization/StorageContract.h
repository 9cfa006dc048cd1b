/*
 * Derives a run-time description from a C++ type, for code that walks JSON and needs more than
 * JSON tells. `Of` keeps one contract for each type, `Describe` picks its shape at compile time,
 * and `DescribeRecord` collects the members. Children are held as pointers to `Of`, so a child's
 * contract is built when it is first asked for.
 */
#pragma once

#include "engine/data/JsonMapping.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel::Backend {

/// The shape of a declared type: what JSON alone cannot tell, such as that an array is a set or a number an integer.
struct StorageContract {
    enum class Shape { Other, Integer, Enum, Record, Map, List, Set };
    /// Asked for late, so that a type may contain itself.
    using Getter = const StorageContract& (*)();

    Shape Kind = Shape::Other;
    bool IsNullable = false;
    std::string Name;
    // Signed here and unsigned below, so that the pair can hold the range of any integer type up
    // to 64 bits. Both matter only for the `Integer` shape.
    std::int64_t Min = 0;
    std::uint64_t Max = 0;
    // Set only for the `Enum` shape, so check `Kind` before following it.
    const EnumTable* Enumerators = nullptr;
    /// Of a list, a set or a map.
    Getter Item = nullptr;
    std::vector<std::pair<std::string, Getter>> Members;

    template <class T>
    static const StorageContract& Of() {
        // Initialised once, also when threads race. Describing a type only stores the getters of
        // its children. Calling one there could enter this same initialisation again for a type
        // that contains itself.
        static const StorageContract contract = Describe<T>();
        return contract;
    }

    /// These two answer the contract of an unknown type where there is no other.
    const StorageContract& OfMember(std::string_view key) const;
    const StorageContract& OfItem() const;

private:
    // Handed to `ListFields` in place of a real visitor: it notes the type of each field in order
    // and ignores names and values.
    struct MemberTypes {
        std::vector<Getter> Getters;

        template <class... T>
        void Add(std::string_view, T&&... fields) {
            (Getters.push_back(GetterOf(fields)), ...);
        }
    };

    template <class T>
    static Getter GetterOf(T&) {
        return &Of<T>;
    }

    // The more specialised overload, so that a named field is described by the type of its value
    // and not by the wrapper.
    template <class T>
    static Getter GetterOf(NamedField<T>&) {
        return &Of<T>;
    }

    template <class T>
    static StorageContract Describe();
    template <class T>
    static StorageContract DescribeRecord();
};

template <class T>
StorageContract StorageContract::Describe() {
    // `bool` has to be caught before the integral test, which it would pass, and it would then be
    // read as a number.
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || JsonCustomMapped<T>) {
        return {};
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        // For `std::uint8_t` this gives 0 to 255, and a stored 256 is then refused on reading.
        return {.Kind = Shape::Integer, .Name = TypeName<T>(), .Min = Limits::min(), .Max = Limits::max()};
    } else if constexpr (std::is_enum_v<T>) {
        return {.Kind = Shape::Enum, .Name = TypeName<T>(), .Enumerators = &Enum::Table<T>()};
    } else if constexpr (JsonNullable<T>) {
        // A copy of the inner contract, so the flag does not reach the plain type.
        StorageContract contract = Describe<std::remove_cvref_t<decltype(*std::declval<T&>())>>();
        contract.IsNullable = true;
        return contract;
    } else if constexpr (JsonMap<T>) {
        // Tested before collections, since a map has a `key_type` as well and could pass for a set
        // below.
        return {.Kind = Shape::Map, .Item = &Of<typename T::mapped_type>};
    } else if constexpr (JsonCollection<T>) {
        constexpr bool IsSetShaped = requires { typename T::key_type; };
        return {.Kind = IsSetShaped ? Shape::Set : Shape::List, .Item = &Of<typename T::value_type>};
    } else if constexpr (requires(T& record, MemberTypes& types) { record.ListFields(types); }) {
        return DescribeRecord<T>();
    } else {
        return {};
    }
}

template <class T>
StorageContract StorageContract::DescribeRecord() {
    // `ListFields` needs an instance, so a stored record must be default-constructible.
    T record;
    MemberTypes types;
    record.ListFields(types);
    const RecordFields fields = RecordFields::Of(record);
    StorageContract contract{.Kind = Shape::Record};
    for (const RecordField& field : fields.All()) {
        // The size before the insertion is the index of this field: the first takes getter 0, the
        // second getter 1. This relies on both listings giving the fields in the same order and
        // number.
        contract.Members.emplace_back(field.Key, types.Getters[contract.Members.size()]);
    }
    return contract;
}

} // namespace Corvel::Backend
