#pragma once

#include "server/support/BareClient.h"
#include "server/support/TestPostgres.h"
#include "server/support/TestServer.h"

#include <gmock/gmock.h>
#include <google/protobuf/empty.pb.h>
#include <google/protobuf/text_format.h>

namespace Corvel::Server {

/// A message of whichever type is expected, from protobuf's text format. `<` and `>` enclose a nested message.
class Text {
public:
    template <class... Values>
    explicit Text(fmt::format_string<Values...> pattern, Values&&... values)
        : _text(fmt::format(pattern, std::forward<Values>(values)...)) {}

    template <std::derived_from<google::protobuf::Message> Message>
    operator Message() const {
        Message message;
        EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(_text, &message)) << _text;
        return message;
    }

private:
    std::string _text;
};

class ServerTest : public testing::Test {
protected:
    /// Where another server of the test keeps its data: a new database of the tests' PostgreSQL cluster when the tests
    /// keep their data there, else the data folder's server.db.
    static std::string NewDatabase() {
        std::string whyNot;
        auto* cluster = TestPostgres::IsChosen() ? TestPostgres::Shared(whyNot) : nullptr;
        return cluster ? cluster->NewDatabase() : std::string();
    }

    BareClient Visitor() const { return {_server.Url(), _server.Key()}; }

    BareClient SignIn(const std::string& deviceId) const {
        auto client = Visitor();
        client.SignIn(deviceId);
        return client;
    }

    TestServer _server;
    BareClient _ann = SignIn("device-of-ann");
    BareClient _bob = SignIn("device-of-bob");
};

} // namespace Corvel::Server
