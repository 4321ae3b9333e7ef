/*
 * Saves and reads back files of different sizes, against obstacles and under a kill, to show that
 * a save puts the whole new file in place or leaves what was there.
 */
#include <gmock/gmock.h>

#include "platform/storage/Files.h"
#include "support/Folders.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

TEST(Files, SavesAnyBytesIntoNewFolders) {
    const TempFolder folder;
    // The longest comes first, so a tail left from the former save would show. An empty file reads
    // as an empty text, not as a missing one.
    for (const std::string& bytes : {std::string(100'000, '\0'), std::string("short"), std::string()}) {
        ASSERT_TRUE(SaveFile(folder / "a/b/file", bytes));
        EXPECT_EQ(ReadFile(folder / "a/b/file"), bytes);
    }
    EXPECT_FALSE(ReadFile(folder / "missing"));
    EXPECT_FALSE(ReadFile(folder / "a"));
}

TEST(Files, AFailedSaveIsReportedAndLeavesNothingBehind) {
    const TempFolder folder;
    folder.Write("taken/inner", "old");
    const LogCapture log;

    EXPECT_FALSE(SaveFile(folder / "taken", "new"));
    EXPECT_FALSE(SaveFile(folder / "taken/inner/file", "new"));

    EXPECT_EQ(log.Problems().size(), 2u);
    EXPECT_EQ(ReadFile(folder / "taken/inner"), "old");
    // The two entries are taken and taken/inner; a half-written file left over would make three.
    EXPECT_EQ(std::ranges::distance(std::filesystem::recursive_directory_iterator(folder.Path())), 2);
}

TEST(Files, AProcessKilledWhileSavingLeavesAWholeFile) {
    constexpr size_t kBytes = 2'000'000;
    const TempFolder folder;
    for (int round = 0; round < 20; ++round) {
        Process saver(ProgramPath("endless-saver"), {folder / "file", std::to_string(kBytes)});
        ASSERT_EQ(saver.ReadLine(), "saved") << saver.Errors();
        // Waits from 0 to 4.75 ms let the kill land at different points of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 250));
        saver.Kill();

        const std::string bytes = ReadFile(folder / "file").value_or("");
        ASSERT_EQ(bytes.size(), kBytes);
        // A single byte value throughout marks the bytes of one save.
        ASSERT_EQ(bytes.find_first_not_of(bytes[0]), std::string::npos);
    }
}

}  // namespace
}  // namespace duelgate::test
