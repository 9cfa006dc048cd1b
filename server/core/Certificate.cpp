/*
 * Loads the server's certificate and key as PEM texts, from the configured paths or else from
 * `tls` in the data folder, and derives the fingerprint from the certificate as read.
 */
#include "server/core/Certificate.h"

#include "engine/net/Tls.h"
#include "server/core/Files.h"

#include <stdexcept>

namespace Corvel::Server {

Certificate Certificate::Load(const Options& options, const std::vector<std::string>& names) {
    Certificate loaded;
    if (!options.TlsCertificate.empty() || !options.TlsKey.empty()) {
        loaded.CertificatePem = ReadWholeFile(options.TlsCertificate);
        loaded.KeyPem = ReadWholeFile(options.TlsKey);
    } else {
        const auto folder = options.DataFolder / "tls";
        const auto certificate = folder / "certificate.pem";
        const auto key = folder / "key.pem";
        // If either file is missing both are made anew, since a key only fits its own certificate.
        if (!std::filesystem::exists(certificate) || !std::filesystem::exists(key)) {
            const auto made = Tls::MakeSelfSigned(names);
            CreatePrivateFolder(folder);
            WritePrivateFile(key, made.KeyPem);
            // Written last: a first start cut short after the key leaves no certificate, so the
            // next start makes a fresh pair.
            WritePrivateFile(certificate, made.CertificatePem);
        }
        loaded.CertificatePem = ReadWholeFile(certificate);
        loaded.KeyPem = ReadWholeFile(key);
    }
    const auto fingerprint = Tls::Fingerprint(loaded.CertificatePem);
    if (!fingerprint) {
        throw std::runtime_error("The server's certificate does not parse.");
    }
    loaded.Fingerprint = *fingerprint;
    return loaded;
}

} // namespace Corvel::Server
