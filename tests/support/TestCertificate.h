#pragma once

#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace duelgate::test {

/// A new certificate for one host name, which is its own authority.
class TestCertificate {
public:
    explicit TestCertificate(const std::string& hostName = "localhost");

    std::filesystem::path File() const { return folder / "certificate.pem"; }
    std::filesystem::path KeyFile() const { return folder / "key.pem"; }

private:
    TempFolder folder;
};

}  // namespace duelgate::test
