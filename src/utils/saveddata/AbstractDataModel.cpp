/*
 * Stores typed values under keys that StoreKey builds from the model's prefix. Bools travel as
 * ints, and 64-bit integers and dates as decimal text, so each of those getters has to undo
 * exactly what its setter did. Text that doesn't parse is reported through ReportDamage and
 * answered with the caller's default, while the stored value stays as it is.
 */
#include "utils/saveddata/AbstractDataModel.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Numbers.h"

#include <fmt/format.h>

namespace Corvel {

// A prefix of "Settings" and a key of "Vibration" give "Quorvin_Settings_Vibration". Values
// already saved are found only as long as this format stays the same.
DataModelBase::DataModelBase(std::string_view keyPrefix) : _storePrefix(fmt::format("Quorvin_{}_", keyPrefix)) {}

void DataModelBase::Save() {
    VandorStorage::Save();
}

void DataModelBase::DeleteKey(std::string_view key) {
    VandorStorage::DeleteKey(StoreKey(key));
}

std::string DataModelBase::StoreKey(std::string_view key) const {
    return std::string(_storePrefix).append(key);
}

bool DataModelBase::HasKey(std::string_view key) const {
    return VandorStorage::HasKey(StoreKey(key));
}

bool DataModelBase::GetBool(std::string_view key, bool defaultValue) const {
    // Only a stored 1 reads as true; a 2 reads as false, even if the default is true.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

int DataModelBase::GetInt(std::string_view key, int defaultValue) const {
    return VandorStorage::GetInt(StoreKey(key), defaultValue);
}

float DataModelBase::GetFloat(std::string_view key, float defaultValue) const {
    return VandorStorage::GetFloat(StoreKey(key), defaultValue);
}

std::string DataModelBase::GetString(std::string_view key, std::string_view defaultValue) const {
    return VandorStorage::GetString(StoreKey(key), defaultValue);
}

std::int64_t DataModelBase::GetLong(std::string_view key, std::int64_t defaultValue) const {
    // The default makes the round trip through text too, so a missing key parses cleanly and isn't
    // reported as damage.
    const auto value = Numbers::TryParseInt64(GetString(key, std::to_string(defaultValue)));
    if (!value) {
        ReportDamage(key);
    }
    return value.value_or(defaultValue);
}

DateTime DataModelBase::GetDateTime(std::string_view key, DateTime defaultValue) const {
    const std::string text = GetString(key);
    // Empty text counts as no value, so it gives the default without a log entry.
    if (text.empty()) {
        return defaultValue;
    }
    const auto binary = Numbers::TryParseInt64(text);
    // The text must be an integer and the integer a valid date; failing either ends in the same
    // report.
    const auto value = binary ? DateTime::TryFromBinary(*binary) : std::nullopt;
    if (!value) {
        ReportDamage(key);
    }
    return value.value_or(defaultValue);
}

void DataModelBase::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

void DataModelBase::SetInt(std::string_view key, int value) {
    VandorStorage::SetInt(StoreKey(key), value);
}

void DataModelBase::SetFloat(std::string_view key, float value) {
    VandorStorage::SetFloat(StoreKey(key), value);
}

void DataModelBase::SetString(std::string_view key, std::string_view value) {
    VandorStorage::SetString(StoreKey(key), value);
}

void DataModelBase::SetLong(std::string_view key, std::int64_t value) {
    SetString(key, std::to_string(value));
}

void DataModelBase::SetDateTime(std::string_view key, DateTime value) {
    SetLong(key, value.ToBinary());
}

void DataModelBase::ReportDamage(std::string_view key) const {
    VandorLogger::LogError(fmt::format("The saved value of {} is damaged; its default is used", StoreKey(key)));
}

} // namespace Corvel
