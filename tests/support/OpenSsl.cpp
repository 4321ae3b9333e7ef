/*
 * Runs the `openssl` program on files in a temporary folder and returns the output file's bytes.
 */
#include "support/OpenSsl.h"

#include <gtest/gtest.h>

#include "platform/storage/Files.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace duelgate::test {

std::string OpenSslEnc(const char* direction, std::vector<std::string> arguments, std::string_view input) {
    const TempFolder folder;
    arguments.insert(arguments.begin(), {"enc", direction, "-in", folder.Write("in", input), "-out", folder / "out"});
    const Process openssl("openssl", arguments);
    // A failed run fails the calling test with the program's error text, but the function still
    // returns.
    EXPECT_EQ(openssl.Wait(), 0) << openssl.Errors();
    return ReadFile(folder / "out").value_or("no output");
}

}  // namespace duelgate::test
