/*
 * Stores JSON overrides for users, one row per user and key: Add merges new members into the row,
 * and the caller's own are read together and deleted together.
 */
#include "server/storage/Overrides.h"

#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"

#include <google/protobuf/struct.pb.h>
#include <google/protobuf/util/json_util.h>

namespace Corvel::Server::Overrides {

void Add(Call& call, std::string_view userId, std::string_view key, const std::string& json) {
    RequireText(key, "The key");
    google::protobuf::Struct members;
    // A Struct's JSON form is an object, so arrays and bare values fail to parse here.
    if (!google::protobuf::util::JsonStringToMessage(json, &members).ok()) {
        throw std::invalid_argument("An override must be a JSON object.");
    }
    if (!call.Db.First("SELECT 1 FROM users WHERE id = ?", {userId})) {
        throw std::invalid_argument("There is no such user.");
    }
    google::protobuf::Struct data;
    if (const auto row = call.Db.First("SELECT data FROM sync_overrides WHERE user = ? AND key = ?", {userId, key})) {
        data.ParseFromString(row->Text(0));
    }
    // Merges at the top level only: {"a":1,"b":2} with {"b":3} gives {"a":1,"b":3}, and a nested
    // object is replaced whole.
    data.MergeFrom(members);
    // Each addition draws a new token, so a merged override can be told from the one before it.
    call.Db.Run(R"(INSERT INTO sync_overrides (user, key, token, data) VALUES (?1, ?2, ?3, ?4)
                   ON CONFLICT (user, key) DO UPDATE SET token = ?3, data = ?4)",
                {userId, key, Crypto::RandomText(), Blob{data.SerializeAsString()}});
}

std::vector<Override> Pending(Call& call) {
    std::vector<Override> overrides;
    // The data is handed on as a serialised Struct, not as JSON.
    for (const auto& row : call.Db.Query("SELECT key, token, data FROM sync_overrides WHERE user = ?", {call.UserId})) {
        overrides.push_back({row.Text(0), row.Text(1), row.Text(2)});
    }
    return overrides;
}

void Clear(Call& call) {
    call.Db.Run("DELETE FROM sync_overrides WHERE user = ?", {call.UserId});
}

} // namespace Corvel::Server::Overrides
