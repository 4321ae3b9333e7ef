/*
 * Shows the two players before a match, with a tip and a loading bar, and watches the connection
 * meanwhile. Waking loads the tips and sizes the background once; opening then picks a tip and
 * empties the bar, while player data and progress are pushed in through their own calls. Closing
 * puts the cards and rank marks back to neutral, so the next showing does not start with the last
 * opponent's. Fixed steps drive a periodic network check, whose answers feed a count of failures
 * in a row that can end in the restart pop-up.
 */
#include "game/ui/match/BattleIntroUI.h"

#include "game/assets/ResourceManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/XmlDataManager.h"
#include "game/core/XmlKeys.h"
#include "game/fx/SoundManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

/// How far the fitted side of the background reaches past the canvas, as a share of the background's own size.
constexpr float kCoverMargin = 0.1f;

}  // namespace

REGISTER_COMPONENT(BattleIntroUI);

void BattleIntroUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("MyPlayerText", MyPlayerText);
    fields.Required("EnemyPlayerText", EnemyPlayerText);
    fields.Required("myMainCardImage", myMainCardImage);
    fields.Required("myRankMark", myRankMark);
    fields.Required("myRankScoreTxt", myRankScoreTxt);
    fields.Required("enemyMainCardImage", enemyMainCardImage);
    fields.Required("enemyRankMark", enemyRankMark);
    fields.Required("enemyRankScoreTxt", enemyRankScoreTxt);
    fields.Required("loadingTxt", loadingTxt);
    fields.Required("loadingBar", loadingBar);
    fields.Required("backgroundImg", backgroundImg);
    fields.Required("defaultUI", defaultUI);
}

// Scales both sides by one factor, so the proportions hold. A background of 1000x500 on a canvas
// of 1200x600 is too low: 600 / 500 + 0.1 gives 1.3, hence 1300x650. Height is tested before
// width, and a background short on neither side keeps its size.
Vec2 BattleIntroUI::CoverSize(Vec2 background, Vec2 canvas) {
    float factor = 1;
    if (background.y < canvas.y) {
        factor = canvas.y / background.y + kCoverMargin;
    } else if (background.x < canvas.x) {
        factor = canvas.x / background.x + kCoverMargin;
    } else {
        return background;
    }
    return background * factor;
}

void BattleIntroUI::OnWake() {
    LoadTips();
    CoverCanvas();
}

// Without the table or the options the list stays empty, which Open shows as a blank text. Rows
// with no text in the current language are skipped, so a blank tip is never drawn.
void BattleIntroUI::LoadTips() {
    const XmlDataManager::Table table =
        XmlDataManager::LoadXmlData(XmlKeys::GameTips, XmlDataManager::EType::ASSET_BUNDLE_XML);
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    if (!table || !options) return;
    const std::string language = options->GetLanguageName();
    for (int row = 0; row < table->Count(); ++row) {
        std::string tip = table->GetData(row, language);
        if (!tip.empty()) tips.push_back(std::move(tip));
    }
}

void BattleIntroUI::CoverCanvas() {
    const Ref<Canvas> canvas = FindInParents<Canvas>();
    const Ref<UiRect> background = backgroundImg->GetRect();
    if (!canvas || !background) return;
    background->SetSize(CoverSize(background->Size(), canvas->GetObject()->GetRect()->Size()));
}

// `info` is moved into its field last, because the widgets above still read from it.
void BattleIntroUI::SetPlayerInfo(PlayerInfo info, bool isMine) {
    defaultUI->SetActive(true);
    const ResourceManager& resources = ResourceManager::Instance();
    Label& nickname = isMine ? *MyPlayerText : *EnemyPlayerText;
    Image& mainCard = isMine ? *myMainCardImage : *enemyMainCardImage;
    Image& rankMark = isMine ? *myRankMark : *enemyRankMark;
    Label& rankScore = isMine ? *myRankScoreTxt : *enemyRankScoreTxt;
    nickname.SetLiteralText(info.nickname);
    mainCard.SetSprite(resources.GetCardImageSprite(info.mainCardNo));
    // Undoes the black tint that Close leaves on the card.
    mainCard.SetColor(kWhite);
    rankMark.SetSprite(resources.GetRankMarkSprite(info.rankRating));
    rankScore.SetLiteralText(std::to_string(info.rankScore));
    (isMine ? myPlayerInfo : otherPlayerInfo) = std::move(info);
}

void BattleIntroUI::Open() {
    tokenCheckFailedCount = 0;
    loadingBar->SetFillAmount(0);
    UIBase::Open();
    if (tips.empty()) {
        loadingTxt->SetLiteralText("");
    } else {
        const std::string& tip = tips[Random::Shared().Int(0, static_cast<int>(tips.size()))];
        loadingTxt->SetText(Format("<color=#E8B830FF>Tip</color>\r\n{0}", tip));
    }
    SoundManager::StopBgm(true);
}

void BattleIntroUI::Close() {
    UIBase::Close();
    const ResourceManager& resources = ResourceManager::Instance();
    for (const Ref<Image>& card : {myMainCardImage, enemyMainCardImage}) {
        card->SetSprite(resources.defaultSprite);
        card->SetColor(kBlack);
    }
    myRankMark->SetSprite(resources.GetRankMarkSprite(ERankRating::BRONZE));
    enemyRankMark->SetSprite(resources.GetRankMarkSprite(ERankRating::BRONZE));
}

// `step` counts the finished steps and `value` is the share of the current one: with a `maxStep`
// of 4, step 1 at 0.5 fills 1.5 / 4 = 0.375 of the bar.
void BattleIntroUI::SetProgress(float value, int step) {
    loadingBar->SetFillAmount((static_cast<float>(step) + value) / static_cast<float>(maxStep));
}

void BattleIntroUI::OnFixedStep() {
    curTime += Clock::kFixedStepSeconds;
    if (curTime < delay) return;
    // Subtracting instead of zeroing carries the overshoot into the next interval, so the checks
    // do not drift later.
    curTime -= delay;
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->NetworkReachableCheck(WhileAlive(this, &BattleIntroUI::CheckTokenResult));
    }
}

// Anything but exactly "SUCCEED" counts as a failure, an empty answer included, and one success
// clears the count.
void BattleIntroUI::CheckTokenResult(const std::string& answer) {
    Log::Info("CheckToken Response : {0}", answer);
    if (answer == "SUCCEED") {
        tokenCheckFailedCount = 0;
        return;
    }
    if (++tokenCheckFailedCount < kFailuresBeforeRestart) return;
    // Starting over means the pop-up is asked for again only after another full run of failures,
    // not on each further one.
    tokenCheckFailedCount = 0;
    ForwardCanvasHelper::OpenAppRestartPopUpUI();
}

}  // namespace duelgate
