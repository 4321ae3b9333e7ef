// The channel's events that link the account to a social account, or move another account to this device by its
// transfer code. What the device remembers of the account follows their answers.
#include "game/app/FBManager.h"
#include "game/app/GPGSManager.h"
#include "game/app/SocialLinkPopUps.h"
#include "game/core/Crypto.h"
#include "game/core/GameOptionManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/TakeRewardData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/ChannelPrompts.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/OptionPopUpUI.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/device/Locale.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"

namespace duelgate {
namespace {

// Both are watched as one kind of request.
constexpr SentEvent kLinkSocialID{"RequestLinkSocialID", EWatchedRequest::LinkSocialID};
// Sharing LinkSocialID means that either answer ends the same watch, so both handlers call
// StopRequestTimeoutCheck first.
constexpr SentEvent kPlatformSwitch{"RequestPlatformSwitch", EWatchedRequest::LinkSocialID};

/// Who owns the social account, or the account that moves here.
struct LinkSocialIDResponse {
    // Goes enciphered into the UserID preference, which is how both flows make the next start use
    // this account.
    std::string ID;
    std::string Nickname;

    void Map(JsonFields& fields) {
        fields("ID", ID);
        fields("Nickname", Nickname);
    }
};

// The answer to a link that pays. getCash is the amount to show as the reward, while
// updatedObject.Cash is the whole balance after it and replaces the user's cash rather than being
// added to it.
struct LinkReward {
    int getCash = 0;
    struct Updated {
        int Cash = 0;
        void Map(JsonFields& fields) { fields("Cash", Cash); }
    } updatedObject;

    void Map(JsonFields& fields) {
        fields("getCash", getCash);
        fields("updatedObject", updatedObject);
    }
};

/// The social id signs the account in by itself, so it is kept enciphered for either kind. The Facebook e-mail stays
/// plain, as the sign-in keeps it.
void StoreLinkedIdentity(EAccountType kind, bool withLoginedFlag) {
    // Kinds other than Facebook and GooglePlay write nothing. The values are only set here; each
    // caller follows with Preferences::Save, so that it can add more keys, such as UserID, to the
    // same save.
    if (kind == EAccountType::Facebook) {
        const Ref<FBManager> facebook = FBManager::CreateInstance();
        Preferences::SetText("AccountType", "Facebook");
        Preferences::SetText("Email", facebook->Email());
        Preferences::SetText("SocialID", Crypto::Encrypt(facebook->ID()));
        // Left out when the id turns out to be linked already: the flag then keeps its earlier
        // value until the player agrees to switch.
        if (withLoginedFlag) Preferences::SetInt("FacebookLogined", 1);
    } else if (kind == EAccountType::GooglePlay) {
        const Ref<GPGSManager> playGames = GPGSManager::CreateInstance();
        Preferences::SetText("AccountType", "GooglePlay");
        // Enciphered here but plain for Facebook, so code that reads Email has to look at
        // AccountType first.
        Preferences::SetText("Email", Crypto::Encrypt(playGames->Email()));
        Preferences::SetText("SocialID", Crypto::Encrypt(playGames->ID()));
        if (withLoginedFlag) Preferences::SetInt("GooglePlayLogined", 1);
    }
}

// Moves the account from guest to linked both in memory and in the preferences. It is shared by
// the plain success and by the one with a reward, so the two cannot drift apart.
void BecomeLinked(EAccountType kind) {
    UserInfo::Instance().accountType = kind;
    StoreLinkedIdentity(kind, true);
    Preferences::Save();
    UserInfo::Instance().isGuest = false;
}

// Gives an empty reference if the lobby, the pop-up or its component is absent, so a caller needs
// just one test.
Ref<OptionPopUpUI> LobbyOptionPopUp(const Ref<UIManager_MainLobby>& lobby) {
    if (!lobby) return {};
    const Ref<UIBase> popUp = lobby->FindUIObject("OptionPopUp");
    return popUp ? popUp->GetObject()->FindComponent<OptionPopUpUI>() : Ref<OptionPopUpUI>();
}

void RedrawOptions() {
    if (const auto options = LobbyOptionPopUp(UIManagerBase::GetManager<UIManager_MainLobby>()))
        options->UpdateButtons();
}

void SignOutOfSocialService(EAccountType kind) {
    if (kind == EAccountType::Facebook) FBManager::CreateInstance()->FBLogout();
    if (kind == EAccountType::GooglePlay) GPGSManager::CreateInstance()->LogOut();
}

/// A guest who keeps the account as it is hears once more that it lives on this device only.
void RemindTheGuest() {
    // Declining never goes through BecomeLinked, so a guest still has the flag here. A player
    // whose account is linked in some other way gets no reminder.
    if (!UserInfo::Instance().isGuest) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (const Ref<UIBase> notice = lobby ? lobby->FindUIObject("GuestLoginPopUp") : Ref<UIBase>()) notice->Open();
}

void TakeLinkReward(EAccountType kind, const LinkReward& reward) {
    UserInfo& user = UserInfo::Instance();
    TakeRewardData data = TakeRewardData::Before(
        CS_Reward::RewardData{.type = ERewardType::CASH, .contents = std::to_string(reward.getCash)});
    // Must be read before SetCash replaces the balance. With 100 in hand, a getCash of 50 and a
    // Cash of 150, the screen gets 100 as the previous amount and 50 as the reward, and the user
    // then holds 150.
    data.prevCashAmount = user.GetCash();
    user.SetCash(reward.updatedObject.Cash);
    BecomeLinked(kind);
    // The cash and the link are settled by now. Without a lobby only the reward screen, the flag
    // and the redraw are skipped, and the toast is still requested.
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        if (const Ref<TakeRewardUI> rewardScreen = lobby->RewardUI()) {
            rewardScreen->SetData(data);
            rewardScreen->Open();
        }
        // Set ahead of the redraw, so that UpdateButtons runs with the flag already true.
        user.socialRewardFlag = true;
        RedrawOptions();
    }
    ShowToast("00389");
}

// Offers the account that already owns the social id. Nothing is stored until the player agrees,
// so leaving early for want of a lobby or a pop-up changes nothing on the device.
void AskToSwitch(SocketIOManager_Login& channel, const LinkSocialIDResponse& owner) {
    if (!Scenes::IsLoaded("LobbyMain")) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<UIBase> screen = lobby ? lobby->FindUIObject("AlreadySocialLinkedPopUp") : Ref<UIBase>();
    const auto popUp =
        screen ? screen->GetObject()->FindComponent<AlreadySocialLinkedPopUpUI>() : Ref<AlreadySocialLinkedPopUpUI>();
    if (!popUp) return Log::Warning("LinkSocialIDResult : the lobby has no AlreadySocialLinkedPopUp");
    const EAccountType kind = channel.SocialLinkAccountType;
    // The buttons are pressed long after the handler has returned, so both actions hold copies of
    // the kind and the id. A reference to owner would dangle, and the channel's
    // SocialLinkAccountType may have changed by then.
    popUp->SetData(
        owner.Nickname,
        [kind, id = owner.ID] {
            // Identity and UserID are saved together before the restart, so that the next start
            // finds the social id and the account that belong to each other.
            StoreLinkedIdentity(kind, true);
            Preferences::SetText("UserID", Crypto::Encrypt(id));
            Preferences::Save();
            NetworkManager::RestartApp();
        },
        [kind] {
            // Refusing leaves the account as it was, so the social service is signed out again.
            // The reminder comes after it and reaches guests only.
            SignOutOfSocialService(kind);
            RemindTheGuest();
        });
    popUp->Open();
}

// The answer does not say which service it concerns, so the kind is taken from the channel. Status
// words are tested first; what remains is tried as enciphered JSON of one of two shapes, a reward
// or the present owner of the social id.
void OnLinkSocialIDResult(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    channel.StopRequestTimeoutCheck();
    answer.Note();
    const EAccountType kind = channel.SocialLinkAccountType;
    if (answer.IsAnyOf({"ERR_DB", "ERR_MISMATCH_KEY", "ERR_BANNED_ACCOUNT"})) return;
    if (answer.Is("ERR_ALREADY_LINKED")) {
        Log::Info("###LinkSocialIDResult() err_already_linked");
        // Set before the kind is checked, so it changes even for a kind that has no sign-in below.
        // For Facebook and GooglePlay the channel then signs in with the social id.
        channel.LoginAccountType = kind;
        if (kind != EAccountType::Facebook && kind != EAccountType::GooglePlay) return;
        StoreLinkedIdentity(kind, false);
        Preferences::Save();
        const bool isFacebook = kind == EAccountType::Facebook;
        if (isFacebook) {
            const Ref<FBManager> facebook = FBManager::CreateInstance();
            return channel.RequestSignInToSocialID(facebook->ID(), facebook->Email(), "Facebook");
        }
        const Ref<GPGSManager> playGames = GPGSManager::CreateInstance();
        return channel.RequestSignInToSocialID(playGames->ID(), playGames->Email(), "GooglePlay");
    }
    if (answer.Is("SUCCEED")) {
        Log::Info("###LinkSocialIDResult() succeed");
        BecomeLinked(kind);
        RedrawOptions();
        return ShowToast("00389");
    }

    Log::Info("###LinkSocialIDResult() default");
    const std::string plain = answer.Deciphered();
    // An unknown status word deciphers to nothing and ends here without a warning, which is kept
    // for text that deciphers but is no JSON object.
    if (plain.empty()) return;
    const auto document = Json::TryParse(plain);
    if (!document || !document->IsObject()) return Log::Warning("LinkSocialIDResult is unreadable.");
    // The presence of the key decides, not its value: a getCash of 0 still counts as a completed
    // link and takes the reward path.
    if (document->Contains("getCash")) {
        const auto reward = TryFromJson<LinkReward>(plain);
        if (!reward) return Log::Warning("LinkSocialIDResult is unreadable.");
        return TakeLinkReward(kind, *reward);
    }
    // Read logs a document of the wrong shape by itself, so no warning is needed here.
    if (const auto owner = answer.Read<LinkSocialIDResponse>()) AskToSwitch(channel, *owner);
}

// Unlike the link, the move is stored before the player is asked anything. The question only
// offers to restart at once.
void OnPlatformSwitchResult(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    channel.StopRequestTimeoutCheck();
    answer.Note();
    if (answer.Is("ERR_DB")) return;
    if (answer.IsAnyOf({"ERR_MISMATCH_KEY", "ERR_EXPIRED"})) return ShowToast("00223");
    if (answer.Is("ERR_BANNED_ACCOUNT")) return ShowToast("00375");
    if (answer.Is("ERR_SAME_SOCIALTYPE")) return ShowToast("00237");

    Log::Info("###PlatformSwitchResult() default");
    // Tested before Read, which would log an unknown status word as unreadable.
    if (answer.Deciphered().empty()) return;
    const auto moved = answer.Read<LinkSocialIDResponse>();
    if (!moved || !Scenes::IsLoaded("LobbyMain")) return;
    // The next start logs in to it, whatever the answer to the question.
    Preferences::SetText("UserID", Crypto::Encrypt(moved->ID));
    Preferences::Save();
    const Ref<MessagePopUpUI> question = ForwardCanvasHelper::GetMessagePopUpUI();
    // The id is saved by now, so a missing pop-up costs only the offer to restart.
    if (!question) return;
    question->SetLabels(UIText("00020"), UIText("00463"));
    question->SetActions([] { NetworkManager::RestartApp(); });
    question->Open();
}

// Constructing the table is what registers the handlers; nothing reads the object afterwards.
const ReceivedEvents kEvents = {
    {"LinkSocialIDResult", OnLinkSocialIDResult},
    {"PlatformSwitchResult", OnPlatformSwitchResult},
};

}  // namespace

// Does not set SocialLinkAccountType. OnLinkSocialIDResult relies on it, so it has to match
// SocialType by the time the answer arrives.
void SocketIOManager_Login::RequestLinkSocialID(std::string guid, std::string SocialID, std::string Email,
                                                std::string SocialType) {
    Send(kLinkSocialID, {{"ID", std::move(guid)},
                         {"SocialID", std::move(SocialID)},
                         {"Email", std::move(Email)},
                         {"SocialType", std::move(SocialType)},
                         {"DeviceID", Profile::DeviceId()},
                         {"Region", Locale::Country()},
                         {"StoreType", GameOptionManager::StoreTypeStr()}});
}

// The device id lets the backend bind this device to the account that moves here, which then logs in from it.
void SocketIOManager_Login::RequestPlatformSwitch(std::string guid, std::string Code, std::string SocialType) {
    Send(kPlatformSwitch, {{"ID", std::move(guid)},
                           {"Code", std::move(Code)},
                           {"SocialType", std::move(SocialType)},
                           {"StoreType", GameOptionManager::StoreTypeStr()},
                           {"DeviceID", Profile::DeviceId()}});
}

}  // namespace duelgate
