/*
 * Checks how a failed sign-in call is turned into the text key shown to the player. The table
 * pairs an error and the kind of sign-in with the expected key, and TermForFailure is asked for
 * each row while online. A last check goes offline, where the missing connection outranks the
 * error.
 */
#include "backend/client/transport/RpcError.h"
#include "engine/net/Reachability.h"
#include "meta/home/signin/EmailSignInPopupView.h"

#include <gtest/gtest.h>

#include <exception>
#include <string_view>

namespace Corvel {
namespace {

using Backend::RpcError;
using Backend::RpcStatus;

// Packs the error without throwing it. The wording matches no expected key, so the result has to
// come from the status.
std::exception_ptr Refused(RpcStatus status) {
    return std::make_exception_ptr(RpcError(status, "the server's own words"));
}

TEST(EmailSignIn, EachAnswerOfTheServerReadsAsAPlayersMessage) {
    struct Case {
        std::exception_ptr error;
        bool hasPassword;
        std::string_view term;
    };
    // Some statuses depend on the password flag: InvalidArgument is a bad address without one and
    // a short password with one. Unavailable has three readings, told apart by the busy flag and
    // the reason. A null error still gets the general message.
    const Case cases[] = {
        {Refused(RpcStatus::PermissionDenied), false, "SignIn/WrongCode"},
        {Refused(RpcStatus::Unauthenticated), true, "SignIn/WrongPassword"},
        {Refused(RpcStatus::ResourceExhausted), false, "SignIn/TooManyTries"},
        {Refused(RpcStatus::ResourceExhausted), true, "SignIn/TooManyTries"},
        {Refused(RpcStatus::InvalidArgument), false, "SignIn/BadAddress"},
        {Refused(RpcStatus::InvalidArgument), true, "SignIn/ShortPassword"},
        {Refused(RpcStatus::Unavailable), false, "SignIn/NoAnswer"},
        {std::make_exception_ptr(RpcError(RpcStatus::Unavailable, "busy", /*serverIsBusy=*/true)), true, "SignIn/Busy"},
        {Refused(RpcStatus::DeadlineExceeded), false, "SignIn/Busy"},
        {std::make_exception_ptr(RpcError(RpcStatus::Unavailable, "relay", false, Backend::RpcReason::MailNotSent)),
         false, "SignIn/CodeNotSent"},
        {Refused(RpcStatus::Internal), false, "SignIn/Failed"},
        {nullptr, false, "SignIn/Failed"},
    };
    Reachability::SetOnline(true);
    for (const Case& each : cases) {
        EXPECT_EQ(EmailSignInPopupView::TermForFailure(each.error, each.hasPassword), each.term) << each.term;
    }
    // Without a connection the cause is that, whatever the call answered.
    Reachability::SetOnline(false);
    EXPECT_EQ(EmailSignInPopupView::TermForFailure(Refused(RpcStatus::Unavailable), false), "SignIn/NoNetwork");
    // Reachability is shared by the whole process, so it is put back online for later tests.
    Reachability::SetOnline(true);
}

} // namespace
} // namespace Corvel
