/*
 * Checks the XML tables of the user's folder: editing, saving and loading, recovery from a damaged
 * file, refused names, and a process killed while it saves. Edits stay in the store in memory
 * until one of the two save calls writes them, and a fresh load shows what reached the disk.
 * Failures are counted through the stage's problems as well as the return values. The last test
 * covers what the cipher and hash calls give for input they cannot handle.
 */
#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "game/core/XmlDataManager.h"
#include "support/Folders.h"
#include "support/GameStage.h"
#include "support/Process.h"

namespace duelgate::test {
namespace {

using enum XmlDataDic::EType;
using testing::SizeIs;

TEST(XmlTables, AStoreIsEditedSavedAndLoadedAgain) {
    GameStage stage;
    // With no file there is nothing to load; the third argument asks for an empty store to fill
    // instead.
    EXPECT_FALSE(XmlDataManager::LoadXmlData("c0001me", USER_DIRECTORY));
    auto store = XmlDataManager::LoadXmlData("c0001me", USER_DIRECTORY, true);
    // Two rows share No 1 on purpose: RemoveData takes the first match and hands it back, which
    // leaves the second for the lookup after loading.
    store->AppendData({{"No", "1"}, {"Text", "first"}});
    store->AppendData({{"No", "1"}, {"Text", "둘째 \"<&>\"\n\t"}});
    store->PrependData({{"No", "2"}});
    EXPECT_TRUE(store->ChangeData("No", "2", "Text", "added"));
    EXPECT_FALSE(store->ChangeData("No", "3", "Text", "nowhere"));
    EXPECT_EQ(store->RemoveData("No", "1")->Attribute("Text"), "first");
    // The order was 2, 1, 1 and one row has gone, so the valid indexes are 0 and 1, and 2 is just
    // past the end.
    EXPECT_FALSE(store->RemoveData(2));
    ASSERT_TRUE(XmlDataManager::SaveXmlData(store));

    store = XmlDataManager::LoadXmlData("c0001me", USER_DIRECTORY);
    EXPECT_EQ(store->GetData(0, "Text"), "added");
    // A raw line break or tab in an XML attribute would be read back as a space, so this text
    // survives only if the save escapes it.
    EXPECT_EQ(store->FindData("No", "1", "Text"), "둘째 \"<&>\"\n\t");
    // A negative index, an index past the end and an unknown column each give the empty text; the
    // sum is empty only if all three are.
    EXPECT_EQ(store->GetData(-1, "Text") + store->GetData(2, "Text") + store->GetData(0, "Other"), "");
    EXPECT_THAT(ReadFile(Profile::DataFolder() / "a_lib/c0001me.txt").value(), Not(testing::HasSubstr("added")));

    // A save that fails keeps the file, in either form.
    ASSERT_TRUE(XmlDataManager::SaveXmlData_NoENC(store));
    // An XML attribute name cannot hold a space, so this third row makes both saves fail while the
    // files keep their two rows.
    store->AppendData({{"no name", ""}});
    EXPECT_FALSE(XmlDataManager::SaveXmlData(store));
    EXPECT_FALSE(XmlDataManager::SaveXmlData_NoENC(store));
    EXPECT_THAT(stage.TakeProblems(), SizeIs(2));
    EXPECT_EQ(XmlDataManager::LoadXmlData("c0001me", USER_DIRECTORY)->Count(), 2);
    EXPECT_EQ(XmlDataManager::LoadXmlData_NoENC("c0001me", USER_DIRECTORY)->Count(), 2);

    // An emptied store can be saved, but loading it gives the same answer as a missing file.
    store->Clear();
    ASSERT_TRUE(XmlDataManager::SaveXmlData(store));
    EXPECT_FALSE(XmlDataManager::LoadXmlData("c0001me", USER_DIRECTORY));
}

TEST(XmlTables, ADamagedStoreIsSetAsideAndItsLastGoodCopyStandsIn) {
    const auto file = [] { return Profile::DataFolder() / "a_lib/c0003me.txt"; };
    // The damages are an emptied file, 64 bytes of other content and a file cut in half. The plus
    // turns each lambda into a plain function pointer, so that the list has one element type.
    for (const auto damage :
         {+[](std::string) { return std::string(); }, +[](std::string) { return std::string(64, 'x'); },
          +[](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }}) {
        GameStage stage;
        auto store = XmlDataManager::LoadXmlData("c0003me", USER_DIRECTORY, true);
        store->AppendData({{"No", "1"}, {"Text", "kept"}});
        ASSERT_TRUE(XmlDataManager::SaveXmlData(store));
        // A second save is needed: it makes the first one, with only "kept", the earlier good copy
        // that the load falls back on.
        store->AppendData({{"No", "2"}, {"Text", "newer"}});
        ASSERT_TRUE(XmlDataManager::SaveXmlData(store));
        const std::string held = ReadFile(file()).value();
        ASSERT_TRUE(SaveFile(file(), damage(held)));

        store = XmlDataManager::LoadXmlData("c0003me", USER_DIRECTORY, true);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->FindData("No", "1", "Text"), "kept");
        // A save after it never writes over the damaged file.
        ASSERT_TRUE(XmlDataManager::SaveXmlData(store));
        // The set-aside file must hold the damaged bytes unchanged, even after the recovered store
        // was saved.
        EXPECT_EQ(ReadFile(file().string() + ".damaged"), damage(held));
        stage.TakeProblems();
    }
}

TEST(XmlTables, AnIdCannotChooseAnotherFile) {
    GameStage stage;
    // A step to the parent folder, an absolute path, a backslash and a line break. Loading with
    // creation and the two saves leave three problems for each name.
    for (const char* name : {"../outside", "/tmp/outside", "a\\b", "a\nb"}) {
        const auto store = XmlDataManager::LoadXmlData(name, USER_DIRECTORY, true);
        EXPECT_FALSE(XmlDataManager::SaveXmlData(store));
        EXPECT_FALSE(XmlDataManager::SaveXmlData_NoENC(store));
        EXPECT_THAT(stage.TakeProblems(), SizeIs(3));
    }
    EXPECT_TRUE(FilesUnder(Profile::DataFolder(), ".txt").empty());
}

TEST(XmlTables, AStoreSurvivesAKillInTheMiddleOfASave) {
    constexpr int kRows = 200;
    const TempProfile profile;
    for (int round = 0; round < 20; ++round) {
        Process saver(ProgramPath("store-saver"),
                      {Settings::GetText("profiles.folder"), Profile::Name(), "c0002me", ToText(kRows)});
        // Waits for one complete save, so there is a whole store to fall back on before the kill.
        ASSERT_EQ(saver.ReadLine(), "saved") << saver.Errors();

        // Strike when the folder shows that the next save has begun to write.
        const auto isWriting = [before = std::filesystem::last_write_time(XmlDataManager::UserDirectoryPath())] {
            // A folder's write time changes when an entry in it is added, renamed or removed. The
            // time compared with was taken when this lambda was made, after the saver's report.
            return std::filesystem::last_write_time(XmlDataManager::UserDirectoryPath()) != before;
        };
        ASSERT_TRUE(WaitFor(isWriting));
        saver.Kill();

        const auto store = XmlDataManager::LoadXmlData("c0002me", USER_DIRECTORY);
        ASSERT_TRUE(store);
        // The full row count, and the same text in the first and last row, show that the content
        // comes from one save and not from parts of two.
        ASSERT_EQ(store->Count(), kRows);
        ASSERT_EQ(store->GetData(0, "Text"), store->GetData(kRows - 1, "Text"));
    }
}

TEST(Crypto, AFailureGivesTheEmptyText) {
    Stage stage;
    // Input that cannot be deciphered gives the empty text quietly; the count of problems below
    // stays at 0.
    for (const char* reply : {"", "ERR_NOT_FOUND", "SUCCEED", "AAAA"}) EXPECT_EQ(Crypto::Decrypt2(reply), "");
    // The Korean letter is hashed as if it were a question mark, so the two texts get the same
    // hash.
    EXPECT_EQ(Crypto::MD5Hash("a한b"), Crypto::MD5Hash("a?b"));
    EXPECT_THAT(stage.TakeProblems(), SizeIs(0));

    // Enciphering with an unusable key also gives the empty text, but unlike the failed
    // deciphering it leaves a problem.
    const ScopedSettings settings("ciphers.payloadKey: short");
    EXPECT_EQ(Crypto::Encrypt("text"), "");
    EXPECT_THAT(stage.TakeProblems(), SizeIs(1));
}

}  // namespace
}  // namespace duelgate::test
