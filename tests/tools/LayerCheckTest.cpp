/*
 * Runs the script check-layers over a temporary source tree with one file and one include, and
 * takes exit status zero as allowed.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "support/Folders.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

TEST(LayerCheck, AllowsOnlyWhatALayerMayInclude) {
    const struct {
        const char* file;
        const char* header;
        bool isAllowed;
    } cases[] = {
        {"game/A.cpp", "\"platform/object/Ref.h\"", true},
        {"game/A.cpp", "\"platform/desktop/Window.h\"", false},
        {"game/A.cpp", "<unistd.h>", false},
        {"platform/ui/A.cpp", "\"game/A.h\"", false},
        {"platform/ui/A.cpp", "<SDL.h>", false},
        {"platform/ui/A.h", "<zip.h>", false},
        {"platform/desktop/A.cpp", "<SDL.h>", true},
        {"devserver/A.cpp", "\"platform/../game/A.h\"", false},
    };
    // Every case gets its own folder, so a refused include cannot spoil the verdict on the next.
    for (const auto& [file, header, isAllowed] : cases) {
        const TempFolder folder;
        folder.Write(std::string("src/") + file, std::string("#include ") + header + "\n");
        const std::string command =
            "'" + (SourceFolder() / "scripts/check-layers").string() + "' " + folder.Path().string();
        // A script that cannot start also gives a status other than zero; the allowed cases show
        // that it does run.
        EXPECT_EQ(std::system(command.c_str()) == 0, isAllowed) << file << " includes " << header;
    }
}

}  // namespace
}  // namespace duelgate::test
