/*
 * Tests that the desktop store keeps a paid purchase until the game confirms it, whatever happens
 * to the file that lists it. A purchase goes from the confirm dialog, whose answer the fixture
 * holds back, to the listener, whose own answer decides whether it stays on the list. Releasing
 * the store and reopening the profile stands for a restart. The later tests damage the list and
 * its last copy, and check what is recovered, reported and left untouched.
 */
#include <gmock/gmock.h>

#include "platform/device/Store.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"
#include "support/LogCapture.h"
#include "support/Stage.h"
#include "support/TempProfile.h"

namespace duelgate::test {
namespace {

/// Answers what it is told to, and notes what the store said.
class Recorder final : public Store::Listener {
public:
    void OnInitialized() override { initialized = true; }
    void OnInitializeFailed(Store::InitializationFailure) override { failedToStart = true; }
    Store::PurchaseAnswer ProcessPurchase(const Store::Purchase& purchase, const Store::Product&) override {
        delivered.push_back(purchase);
        return answer;
    }
    void OnPurchaseFailed(const Store::Product&, Store::PurchaseFailure reason) override { failures.push_back(reason); }

    // Pending keeps a purchase on the store's list until ConfirmPendingPurchase, which is what
    // most tests here build on.
    Store::PurchaseAnswer answer = Store::PurchaseAnswer::Pending;
    bool initialized = false;
    bool failedToStart = false;
    std::vector<Store::Purchase> delivered;
    std::vector<Store::PurchaseFailure> failures;
};

class DesktopStore : public testing::Test {
protected:
    DesktopStore() {
        Settings::Set("ciphers.desktopStoreKey", "a key of the test");
        // Keeps the answer instead of giving it, so that a test decides when to reply and can
        // reply twice.
        Store::SetConfirmDialog(
            [this](const Store::Product&, std::function<void(bool)> answer) { answers.push_back(std::move(answer)); });
        Store::Initialize({"g0001", "lp001"}, &recorder);
        stage.Frame();
    }
    // The store holds a pointer to the recorder, and this body runs before the members are
    // destroyed.
    ~DesktopStore() override { Store::Release(); }

    /// Starts a purchase and gives the dialog its answers.
    void Buy(std::string_view id, std::vector<bool> replies) {
        Store::InitiatePurchase(id);
        ASSERT_FALSE(answers.empty());
        // More than one reply goes to the same dialog, to show that the first one counts.
        for (const bool reply : replies) answers.back()(reply);
        stage.Frames(2);
    }

    /// Two purchases that the game has not confirmed; answers the file of the list.
    std::filesystem::path LeaveTwoUnfinished() {
        Buy("g0001", {true});
        Buy("lp001", {true});
        return Profile::DataFolder() / "store-pending.json";
    }

    Stage stage;
    TempProfile profile;
    Recorder recorder;
    std::vector<std::function<void(bool)>> answers;
};

TEST_F(DesktopStore, AConfirmedPurchaseStaysUnfinishedUntilTheGameConfirmsIt) {
    ASSERT_TRUE(recorder.initialized);
    Buy("g0001", {true, false});
    ASSERT_EQ(recorder.delivered.size(), 1u) << "a close after the yes is no second answer";
    const Store::Purchase bought = recorder.delivered.front();
    EXPECT_TRUE(recorder.failures.empty());
    EXPECT_TRUE(Store::IsIssuedTransaction(bought.transactionId, "g0001"));
    // A transaction belongs to the product it was issued for, so the same one does not pass for
    // another.
    EXPECT_FALSE(Store::IsIssuedTransaction(bought.transactionId, "lp001"));
    EXPECT_FALSE(Store::IsIssuedTransaction("DT00.00", "g0001"));

    // As after a restart of the program, the store delivers it again.
    Store::Release();
    // With the store released and the profile opened anew, the purchase can only come from what
    // was saved.
    profile.Reopen();
    Recorder later;
    Store::Initialize({"g0001", "lp001"}, &later);
    stage.Frame();
    ASSERT_EQ(later.delivered.size(), 1u);
    EXPECT_EQ(later.delivered.front().transactionId, bought.transactionId);
    EXPECT_EQ(later.delivered.front().productId, "g0001");

    Store::ConfirmPendingPurchase(bought.transactionId);
    EXPECT_TRUE(Store::PendingPurchases().empty());
}

TEST_F(DesktopStore, ACancelledOrFailedPurchaseDeliversNothing) {
    // Two refusals of one dialog must give a single UserCancelled.
    Buy("g0001", {false, false});
    // This setting makes the payment fail although the dialog is answered with yes.
    Settings::Set("device.store.purchase", "Fails");
    Buy("lp001", {true});
    EXPECT_TRUE(recorder.delivered.empty());
    EXPECT_THAT(recorder.failures,
                testing::ElementsAre(Store::PurchaseFailure::UserCancelled, Store::PurchaseFailure::PaymentDeclined));
    EXPECT_TRUE(Store::PendingPurchases().empty());
}

TEST_F(DesktopStore, APurchaseThatTheGameCompletesAtOnceIsNotKept) {
    recorder.answer = Store::PurchaseAnswer::Complete;
    Buy("lp001", {true});
    EXPECT_EQ(recorder.delivered.size(), 1u);
    EXPECT_TRUE(Store::PendingPurchases().empty());
}

TEST_F(DesktopStore, AListCutShortStillDeliversEveryWholePurchase) {
    const auto file = LeaveTwoUnfinished();
    const std::string bytes = ReadFile(file).value();
    const std::vector<Store::Purchase> bought = recorder.delivered;
    // Cut inside the second entry, and with no copy of the list before it.
    ASSERT_TRUE(SaveFile(file, bytes.substr(0, bytes.size() - 10)));
    // With the copy in place, the store could take both purchases from it, and the cut list would
    // not be put to the test.
    std::filesystem::remove(LastCopyOf(file));
    const LogCapture log;

    const auto pending = Store::PendingPurchases();
    // The first entry is still whole and is taken back; the second, cut inside, is lost.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].transactionId, bought[0].transactionId);
    EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(testing::HasSubstr("has been set aside")));
    EXPECT_TRUE(log.Contains("1 unfinished purchases taken back"));

    // A list before the damage gives the other one back.
    ASSERT_TRUE(SaveFile(file, "[{\"transactionId\": \"DTforged.00\", \"productId\": \"g0001\"}, {\"trans"));
    ASSERT_TRUE(SaveFile(LastCopyOf(file), bytes));
    EXPECT_EQ(Store::PendingPurchases().size(), 2u) << "a forged transaction is not taken from a damaged list";
    EXPECT_THAT(stage.TakeProblems(), testing::SizeIs(1));
}

TEST_F(DesktopStore, AListThatCannotBeReadIsNeverWrittenOverAndIsDeliveredOnceItCanBe) {
    const auto file = LeaveTwoUnfinished();
    const std::string bytes = ReadFile(file).value();
    // Neither the list nor its last copy can be read.
    for (const auto& unreadable : {file, LastCopyOf(file)}) {
        std::filesystem::remove(unreadable);
        // A directory under the file's name exists but cannot be read as a file, whatever rights
        // the test runs with.
        std::filesystem::create_directory(unreadable);
    }
    const LogCapture log;

    // An unreadable list is set aside under another name, so a new purchase can still be kept.
    Buy("g0001", {true});
    EXPECT_THAT(stage.TakeProblems(), testing::Each(testing::HasSubstr("it cannot be read")));
    EXPECT_TRUE(log.Contains("still cannot be read"));
    EXPECT_EQ(Store::PendingPurchases().size(), 1u) << "only the new purchase";

    // The set-aside list is readable again, as after a passing fault of the disk.
    const auto aside = Profile::DataFolder() / "store-pending.json.damaged";
    // The directory itself was moved here, which shows that setting aside renames and does not
    // need to read.
    ASSERT_TRUE(std::filesystem::is_directory(aside));
    std::filesystem::remove(aside);
    ASSERT_TRUE(SaveFile(aside, bytes));

    Store::Release();
    profile.Reopen();
    Recorder later;
    Store::Initialize({"g0001", "lp001"}, &later);
    stage.Frame();
    // The two from the list set aside and the one bought in the meantime.
    EXPECT_EQ(later.delivered.size(), 3u);
    EXPECT_EQ(Store::PendingPurchases().size(), 3u);
    // Once its purchases are back on the list, the file set aside is removed, so a later start
    // does not read it again.
    EXPECT_FALSE(std::filesystem::exists(aside));
}

TEST_F(DesktopStore, AListThatCanBeNeitherReadNorSetAsideRefusesEveryPurchase) {
    const auto file = LeaveTwoUnfinished();
    // Cut short, its last copy unreadable, and every name that it could be set aside under taken.
    const std::string bytes = ReadFile(file).value();
    ASSERT_TRUE(SaveFile(file, bytes.substr(0, bytes.size() / 2)));
    std::filesystem::remove(LastCopyOf(file));
    std::filesystem::create_directory(LastCopyOf(file));
    // The names run from .damaged through .damaged.2 up to .damaged.100.
    for (int copy = 1; copy <= 100; ++copy) {
        std::filesystem::create_directory(file.string() + ".damaged" + (copy == 1 ? "" : Format(".{0}", copy)));
    }
    const std::size_t deliveredBefore = recorder.delivered.size();

    Buy("g0001", {true});
    stage.TakeProblems();
    // The new purchase could be saved only by writing over the damaged list, so it is refused and
    // not delivered.
    EXPECT_THAT(recorder.failures, testing::ElementsAre(Store::PurchaseFailure::CannotBeKept));
    EXPECT_EQ(recorder.delivered.size(), deliveredBefore);
    // The cut bytes must stay as they were, for no other readable record of the two purchases is
    // left.
    EXPECT_EQ(ReadFile(file), bytes.substr(0, bytes.size() / 2))
        << "the list that holds two paid purchases was written over";
}

}  // namespace
}  // namespace duelgate::test
