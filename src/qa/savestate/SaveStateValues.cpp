/*
 * Converts stored values to and from text, so that backups and test progressions can treat
 * different kinds alike. Each simple type reads its key, writes it after parsing the text, and has
 * its own idea of a reset value. The dictionary type builds on them: it holds one value object per
 * key and joins their texts into a single JSON object.
 */
#include "qa/savestate/SaveStateValues.h"

#include "core/storage/VandorStorage.h"
#include "engine/data/Json.h"
#include "engine/data/Numbers.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"

namespace Corvel {

std::string IntSaveStateValue::LoadFromLocalStorage() const {
    return std::to_string(VandorStorage::GetInt(Key()));
}

void IntSaveStateValue::SaveToLocalStorage(std::string_view text) {
    // Text that does not parse leaves the stored number as it was, with no error raised.
    if (const std::optional<int> value = Numbers::TryParseInt(text)) {
        VandorStorage::SetInt(Key(), *value);
    }
}

void IntSaveStateValue::Reset() {
    VandorStorage::SetInt(Key(), 0);
}

std::string FloatSaveStateValue::LoadFromLocalStorage() const {
    return Numbers::Format(VandorStorage::GetFloat(Key()), "R");
}

void FloatSaveStateValue::SaveToLocalStorage(std::string_view text) {
    if (const std::optional<float> value = Numbers::TryParseFloat(text)) {
        VandorStorage::SetFloat(Key(), *value);
    }
}

void FloatSaveStateValue::Reset() {
    VandorStorage::SetFloat(Key(), 0.f);
}

std::string StringSaveStateValue::LoadFromLocalStorage() const {
    return VandorStorage::GetString(Key());
}

void StringSaveStateValue::SaveToLocalStorage(std::string_view text) {
    VandorStorage::SetString(Key(), text);
}

void StringSaveStateValue::Reset() {
    // Afterwards the key is absent, which a feature can tell apart from an empty text through
    // HasKey.
    VandorStorage::DeleteKey(Key());
}

std::string BoolSaveStateValue::LoadFromLocalStorage() const {
    // Any stored number other than 1 reads as "false", so a backup of 2 comes back as 0.
    return VandorStorage::GetInt(Key()) == 1 ? "true" : "false";
}

void BoolSaveStateValue::SaveToLocalStorage(std::string_view text) {
    // Case and surrounding spaces are ignored: " True " stores 1, while "yes" or "1" matches
    // neither word and writes nothing.
    const std::string word = Strings::ToLower(Strings::Trim(text));
    if (word == "true" || word == "false") {
        VandorStorage::SetInt(Key(), word == "true" ? 1 : 0);
    }
}

void BoolSaveStateValue::Reset() {
    VandorStorage::SetInt(Key(), 0);
}

std::string LongSaveStateValue::LoadFromLocalStorage() const {
    // The default makes a missing key read as a valid number, which SaveToLocalStorage accepts
    // when it is written back.
    return VandorStorage::GetString(Key(), "0");
}

void LongSaveStateValue::SaveToLocalStorage(std::string_view text) {
    if (const std::optional<std::int64_t> value = Numbers::TryParseInt64(text)) {
        // Stores the parsed number's own decimal form, not the text as given.
        VandorStorage::SetString(Key(), std::to_string(*value));
    }
}

void LongSaveStateValue::Reset() {
    VandorStorage::SetString(Key(), "0");
}

std::string IntPreferencesSaveStateValue::LoadFromLocalStorage() const {
    return std::to_string(Preferences::GetInt(Key()));
}

void IntPreferencesSaveStateValue::SaveToLocalStorage(std::string_view text) {
    if (const std::optional<int> value = Numbers::TryParseInt(text)) {
        Preferences::SetInt(Key(), *value);
        Preferences::Save();
    }
}

void IntPreferencesSaveStateValue::Reset() {
    Preferences::SetInt(Key(), 0);
    Preferences::Save();
}

void DictionarySaveStateValueBase::TrackNewValue(const std::string& key, std::unique_ptr<ISaveStateValue> value) {
    // For a key already tracked nothing is replaced, so the existing value object stays in use.
    _state.try_emplace(key, std::move(value));
}

std::string DictionarySaveStateValueBase::LoadFromLocalStorage() const {
    Json object = Json::MakeObject();
    for (const auto& [key, value] : _state) {
        // Numbers are nested as text too, for example {"XPRoadStepData_3": "1"}, matching the
        // AsString call on the way back.
        object.Set(key, value->LoadFromLocalStorage());
    }
    return object.Dump();
}

void DictionarySaveStateValueBase::SaveToLocalStorage(std::string_view text) {
    const Json parsed = Json::Parse(text);
    if (parsed.IsNull()) {
        return;
    }
    if (!parsed.IsObject()) {
        throw JsonError("a dictionary's text is no JSON object");
    }
    // This merges: tracked keys that the text does not name keep their stored values. Call Reset
    // first when the text should be the complete set.
    for (const JsonMember& member : parsed.Members()) {
        auto found = _state.find(member.Key);
        if (found == _state.end()) {
            // A key not seen before is tracked from here on, so later loads and resets include it.
            found = _state.try_emplace(member.Key, MakeValue(member.Key)).first;
        }
        found->second->SaveToLocalStorage(member.Value.AsString());
    }
}

void DictionarySaveStateValueBase::Reset() {
    if (_resetBehavior == ResetBehavior::ResetValue) {
        for (const auto& [key, value] : _state) {
            value->Reset();
        }
        return;
    }
    for (const auto& [key, value] : _state) {
        VandorStorage::DeleteKey(key);
    }
    // Cleared only after the loop, which needs the keys. A later load gives an empty object until
    // keys are tracked again.
    _state.clear();
}

} // namespace Corvel
