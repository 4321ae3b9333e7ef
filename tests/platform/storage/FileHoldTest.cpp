#include <optional>

#include <gmock/gmock.h>

#include "platform/storage/FileHold.h"
#include "support/PausedChild.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

TEST(FileHold, OneHolderAtATimeAndNoneAfterItLetsGo) {
    const TempFolder folder;
    {
        const FileHold first = FileHold::Take(folder / "hold");
        ASSERT_TRUE(first.IsHeld());
        EXPECT_EQ(FileHold::Take(folder / "hold").Result(), FileHold::Outcome::HeldElsewhere);
        EXPECT_TRUE(FileHold::Take(folder / "other").IsHeld());
    }
    EXPECT_TRUE(FileHold::Take(folder / "hold").IsHeld());

    const FileHold missingFolder = FileHold::Take(folder / "missing/hold");
    EXPECT_EQ(missingFolder.Result(), FileHold::Outcome::Failed);
    EXPECT_EQ(missingFolder.Error(), ENOENT);
}

TEST(FileHold, AKilledHolderHoldsNothing) {
    const TempFolder folder;
    std::optional<FileHold> hold;  // The child's copy of it takes the hold.
    PausedChild holder([&] { return hold.emplace(FileHold::Take(folder / "hold")).IsHeld(); });
    ASSERT_TRUE(holder.Succeeded());
    EXPECT_EQ(FileHold::Take(folder / "hold").Result(), FileHold::Outcome::HeldElsewhere);

    holder.Kill();
    EXPECT_TRUE(FileHold::Take(folder / "hold").IsHeld());
}

}  // namespace
}  // namespace duelgate::test
