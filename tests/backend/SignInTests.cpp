/*
 * Signs in, expires the server's sessions, then restarts and signs in again, expecting the same
 * user throughout from a single device authentication.
 */
#include "backend/BackendTest.h"
#include "backend/client/adapters/GrpcAccountClient.h"
#include "wire/Rpc.h"

#include <string>

namespace Corvel::Backend {
namespace {

using SignInTest = BackendTest;

TEST_F(SignInTest, Works) {
    StartClient();
    const std::string user = SignIn();
    _server.ExpireSessions();
    EXPECT_EQ(Await(Client<GrpcAccountClient>().GetAccountAsync()).User->Id, user);
    RestartClient();
    EXPECT_EQ(SignIn(), user);
    EXPECT_EQ(_server.Calls(Rpc::AuthenticateDevice.Path), 1);
}

} // namespace
} // namespace Corvel::Backend
