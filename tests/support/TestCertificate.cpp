#include "support/TestCertificate.h"

#include <stdexcept>

#include "support/Process.h"

namespace duelgate::test {

TestCertificate::TestCertificate(const std::string& hostName) {
    const Process openssl("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-noenc",
                                      "-subj", "/CN=Duelgate tests", "-addext", "subjectAltName=DNS:" + hostName,
                                      "-keyout", KeyFile(), "-out", File()});
    if (openssl.Wait() != 0) throw std::runtime_error("Cannot make a certificate: " + openssl.Errors());
}

}  // namespace duelgate::test
