#pragma once

#include "server/core/Options.h"

#include <string>
#include <vector>

namespace Corvel::Server {

/// What the server proves itself with: the certificate that it was given, or one of its own, made at its first start
/// and kept in its data folder, so that the games that know it keep knowing it.
struct Certificate {
    /// Makes the server's own when it was given none and has none yet, valid for the names and addresses given.
    static Certificate Load(const Options& options, const std::vector<std::string>& names);

    std::string CertificatePem;
    std::string KeyPem;
    /// What games pin the server by.
    std::string Fingerprint;
};

} // namespace Corvel::Server
