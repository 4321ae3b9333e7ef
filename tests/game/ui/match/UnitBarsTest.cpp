#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/UnitData.h"
#include "game/battle/units/UnitStateController.h"
#include "game/match/CameraScroll.h"
#include "game/ui/match/UIManager_InGame.h"
#include "game/ui/match/UnitHpUI.h"
#include "platform/assets/Assets.h"
#include "platform/device/Screen.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldPicture.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/LoadedStage.h"
#include "support/TestTurn.h"

namespace duelgate::test {

/// Server and client in one process, so that a unit's client calls reach its own client.
class BarsHost : public ReplicationManager {
protected:
    void OnConnected() override { BecomeReady(); }
};
REGISTER_COMPONENT(BarsHost);

namespace {

/// The match's interface with its bar layer under the match camera, and units of each kind on a host; the bars are
/// the real "UnitHpBar" of the content.
struct BarsStage : LoadedStage {
    BarsStage() {
        Finish(ResourceManager::Instance().LoadIngameResourcesAsync(host));
        Build("Eye: {position: [0, 62, -52], rotation: [50, 0, 0], components: {Camera: {viewAngle: 42, main: true}}}");
        ui = Build(R"(
InGameUi:
  components:
    Canvas: {}
    UIManager_InGame: {mainCanvas: ., mainCanvasRtf: ., HpUiLayer: Bars}
  children:
    Bars: {}
)")
                 ->FindComponent<UIManager_InGame>();
        Build("Host: {components: {BarsHost: {}}}")->FindComponent<BarsHost>()->StartHost();
        Frames(2);
        turn = true;
    }

    ~BarsStage() {
        Unit::Release();
        GameTurnBase::ReleaseStatics();
    }

    /// A living unit of 100 hit points in battle, of SOUTH (the local side) unless said otherwise.
    template <class Kind>
    Ref<Kind> Spawn(std::string_view kind, FieldType side = FieldType::SOUTH) {
        return Bring<Kind>(Build(Format(R"(
Unit:
  position: [2, 0, 10]
  components:
    NetObject: {{}}
    {0}: {{unitStateCon: .}}
    UnitStateController: {{refUnit: .}}
)",
                                        kind)),
                           side);
    }

    /// A unit of the content, as its template makes it, living in battle with 100 hit points.
    template <class Kind>
    Ref<Kind> FromTemplate(std::string_view name, FieldType side) {
        return Bring<Kind>(MakeCopy(Assets::Find<Template>(name)->Root()), side);
    }

    template <class Kind>
    Ref<Kind> Bring(const Ref<Object>& object, FieldType side) {
        Replication::Spawn(object);
        Frames(2);
        const Ref<Kind> unit = object->FindComponent<Kind>();
        auto row = std::make_shared<UnitData>();
        row->hp = 100;
        unit->SetData(row);
        unit->ownerFieldType = side;
        unit->isActive = true;
        unit->isDie = false;
        unit->nowHp = 100;
        unit->positionState = EPositionState::Battle;
        return unit;
    }

    /// The bar that the unit shows after a change of its hit points.
    Ref<UnitHpUI> BarOf(Unit& unit, int hp) {
        unit.nowHp = hp;
        unit.UpdateHpUI(true);
        Frame();
        for (const Ref<UnitHpUI>& bar : ui->HpUiLayer->FindAllInChildren<UnitHpUI>()) {
            if (bar->RefUnit() == Ref<Unit>(&unit)) return bar;
        }
        return nullptr;
    }

    static bool Shows(const Ref<UnitHpUI>& bar, std::string_view path) {
        return bar->GetObject()->FindChild(path)->IsActiveInHierarchy();
    }
    static Ref<Image> ImageAt(const Ref<UnitHpUI>& bar, std::string_view path) {
        return bar->GetObject()->FindChild(path)->FindComponent<Image>();
    }
    static std::string SpriteAt(const Ref<UnitHpUI>& bar, std::string_view path) {
        const Ref<Sprite> sprite = ImageAt(bar, path)->GetSprite();
        return sprite ? sprite->Name() : "";
    }

    TestTurn turn;
    Ref<UIManager_InGame> ui;
};

TEST(UnitBars, AHurtAndShieldedUnitStacksItsHitPointsAndBothShieldsInItsGauge) {
    BarsStage stage;
    const Ref<Character> unit = stage.Spawn<Character>("Character");
    unit->unitStateCon->normalShieldAmount = 25;
    unit->unitStateCon->mirrorShieldAmount = 25;
    const Ref<UnitHpUI> bar = stage.BarOf(*unit, 50);
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(stage.ImageAt(bar, "Images/Gauge/Well/Hp")->FillAmount(), 50.0f / 150);
    EXPECT_FLOAT_EQ(stage.ImageAt(bar, "Images/Gauge/Well/Shield")->FillAmount(), 75.0f / 150);
    EXPECT_FLOAT_EQ(stage.ImageAt(bar, "Images/Gauge/Well/Mirror")->FillAmount(), 100.0f / 150);
    EXPECT_TRUE(stage.Shows(bar, "Images/Gauge"));
    EXPECT_FALSE(stage.Shows(bar, "Images/Badge"));

    // Healed and unshielded, only the level badge is left.
    unit->unitStateCon->normalShieldAmount = 0;
    unit->unitStateCon->mirrorShieldAmount = 0;
    stage.BarOf(*unit, 100);
    EXPECT_FALSE(stage.Shows(bar, "Images/Gauge"));
    EXPECT_TRUE(stage.Shows(bar, "Images/Badge"));
    EXPECT_EQ(bar->GetObject()->FindChild("Texts/BadgeLevel")->FindComponent<Label>()->Text(), "1");
}

TEST(UnitBars, AUnitAtFullHealthShowsItsLevelOnlyInBattle) {
    for (const bool inBattle : {false, true}) {
        SCOPED_TRACE(inBattle ? "battle" : "standby");
        BarsStage stage;
        const Ref<Character> unit = stage.Spawn<Character>("Character");
        unit->positionState = inBattle ? EPositionState::Battle : EPositionState::Standby;
        stage.BarOf(*unit, 90);
        const Ref<UnitHpUI> bar = stage.BarOf(*unit, 100);
        ASSERT_TRUE(bar);
        EXPECT_FALSE(stage.Shows(bar, "Images/Gauge"));
        EXPECT_EQ(stage.Shows(bar, "Images/Badge"), inBattle);
    }
}

// Whose unit it is shows in its colour; how it may move next, in its lock.
TEST(UnitBars, ACharactersBarShowsItsSideAndItsLock) {
    struct Case {
        const char* name;
        FieldType side;
        bool locked;
        int freeLocks;
        const char* fill;
        const char* lock;
    };
    const Case cases[] = {
        {"own, free", FieldType::SOUTH, false, 0, "BarBlue", "Unlocked"},
        {"own, locked", FieldType::SOUTH, true, 0, "BarBlue", "Locked"},
        {"own, locked with a free lock", FieldType::SOUTH, true, 1, "BarBlue", "SkillLocked"},
        {"the opponent's", FieldType::NORTH, false, 0, "BarRed", "Unlocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarsStage stage;
        const Ref<Character> unit = stage.Spawn<Character>("Character", c.side);
        unit->isLocked = c.locked;
        unit->SyncSetFreeLockCount(c.freeLocks, false);
        const Ref<UnitHpUI> bar = stage.BarOf(*unit, 60);
        ASSERT_TRUE(bar);
        EXPECT_EQ(stage.SpriteAt(bar, "Images/Gauge/Well/Hp"), c.fill);
        EXPECT_EQ(stage.SpriteAt(bar, "Images/Gauge/Lock"), c.lock);
        EXPECT_TRUE(stage.ImageAt(bar, "Images/Gauge/Lock")->IsEnabled());
    }
}

TEST(UnitBars, AMonstersBarIsPurpleLargerAndHasNoLock) {
    BarsStage stage;
    const Ref<Monster> monster = stage.Spawn<Monster>("Monster", FieldType::NONE);
    const Ref<UnitHpUI> bar = stage.BarOf(*monster, 70);
    ASSERT_TRUE(bar);
    EXPECT_EQ(stage.SpriteAt(bar, "Images/Gauge/Well/Hp"), "BarPurple");
    EXPECT_EQ(stage.SpriteAt(bar, "Images/Gauge/Frame"), "BadgePurple");
    EXPECT_FLOAT_EQ(bar->GetObject()->FindChild("Images")->LocalScale().x, 1.2f);
    EXPECT_FLOAT_EQ(bar->GetObject()->FindChild("Texts")->LocalScale().x, 1.2f);
    EXPECT_FALSE(stage.ImageAt(bar, "Images/Gauge/Lock")->IsEnabled());
}

TEST(UnitBars, ABarFollowsItsUnitAndGoesBackToThePoolWhenTheUnitIsGone) {
    BarsStage stage;
    const Ref<Character> unit = stage.Spawn<Character>("Character");
    const Ref<UnitHpUI> bar = stage.BarOf(*unit, 40);
    ASSERT_TRUE(bar);
    const Vec3 before = bar->GetObject()->LocalPosition();
    unit->SetPosition(Vec3(-6, 0, 20));
    stage.Frame();
    EXPECT_NE(bar->GetObject()->LocalPosition(), before);
    EXPECT_GT(bar->GetObject()->LocalPosition().y, before.y);  // Farther up the field is higher on the screen.

    // Destroyed without its removal event.
    unit->GetObject()->DestroyNow();
    stage.Frames(2);
    EXPECT_FALSE(bar->GetObject()->IsActive());
    EXPECT_FALSE(bar->RefUnit());
}

/// Where an upright world picture, standing on its foot and facing the camera, lies on the screen.
Rect PictureOnScreen(const WorldPicture& picture) {
    const Camera& camera = *Camera::Main();
    const Vec2 size = picture.Size() * Vec2(picture.GetObject()->WorldScale());
    Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vec2 corner : {Vec2(-0.5f, 0), Vec2(0.5f, 0), Vec2(-0.5f, 1), Vec2(0.5f, 1)}) {
        const Vec3 world = picture.Position() + camera.Rotation() * Vec3(corner * size, 0);
        const Vec2 point(camera.WorldToScreen(world));
        bounds = {glm::min(bounds.min, point), glm::max(bounds.max, point)};
    }
    return bounds;
}

float Area(const Rect& rect) {
    return rect.IsEmpty() ? 0 : rect.Width() * rect.Height();
}

/// How wide a tile of the field, of 2 × 2, looks on the screen where it lies around `middle`.
float TileWidthOnScreen(Vec3 middle) {
    const Camera& camera = *Camera::Main();
    return glm::distance(Vec2(camera.WorldToScreen(middle - Vec3(1, 0, 0))),
                         Vec2(camera.WorldToScreen(middle + Vec3(1, 0, 0))));
}

// A card's unit as the content makes it, seen through the match's camera from either end of the field, in the
// standby and the battle view, near and far: its figure is large enough to tell and no wider than its tile, so that
// the tiles of a full field show between units, and its bar, hurt or whole, floats over it without hiding it and
// hardly wider than the tile, so that the bars of neighbours stay apart.
TEST(UnitBars, AUnitsPictureShowsUnderItsBarThroughTheMatchCamera) {
    BarsStage stage;
    const Ref<Character> unit = stage.FromTemplate<Character>("ingame/characters/C0006", FieldType::SOUTH);
    const Ref<Object> object = unit->GetObject();
    const Ref<WorldPicture> picture = object->FindChild("Model/Body/Picture")->FindComponent<WorldPicture>();
    const Ref<Object> eye = Camera::Main()->GetObject();
    const CameraScroll::Views views =
        CameraScroll::ComputeViews(static_cast<float>(Screen::Height()) / Screen::Width());

    // The match scene's rig stands at the local side's end, turned to face the field from there.
    for (const float end : {1.0f, -1.0f}) {
        const Vec3 rig(0, 0, 12.5f * end);
        const Quat turn = FromEuler({0, end > 0 ? 0.0f : -180.0f, 0});
        for (const bool standby : {true, false}) {
            eye->SetPosition(rig + turn * (standby ? views.standbyPhasePos : views.battlePhasePos));
            eye->SetRotation(turn * (standby ? views.standbyPhaseRot : views.battlePhaseRot));
            for (const float z : {14.0f, -14.0f}) {
                for (const int hp : {100, 40}) {
                    SCOPED_TRACE(Format("eye at {0}, {1} view, unit at z {2} with {3} hit points", end,
                                        standby ? "standby" : "battle", z, hp));
                    object->SetPosition({2, 0, z});
                    const Ref<UnitHpUI> bar = stage.BarOf(*unit, hp);
                    ASSERT_TRUE(bar);
                    stage.Frame();
                    const Rect seen = PictureOnScreen(*picture);
                    const float tile = TileWidthOnScreen(object->Position());
                    EXPECT_GE(seen.Height(), 16);
                    EXPECT_LE(seen.Width(), tile * 1.02f);
                    float hidden = 0;
                    int parts = 0;
                    Rect whole{Vec2(1e9f), Vec2(-1e9f)};
                    for (const char* part : {"Images/Badge/Frame", "Images/Gauge/Frame", "Images/Gauge/Well"}) {
                        const Ref<Object> shown = bar->GetObject()->FindChild(part);
                        if (!shown->IsActiveInHierarchy()) continue;
                        ++parts;
                        const Rect bounds = Canvas::ScreenBounds(shown);
                        whole = {glm::min(whole.min, bounds.min), glm::max(whole.max, bounds.max)};
                        hidden += Area(seen.Intersection(bounds));
                        EXPECT_GT(bounds.Center().y, seen.Center().y) << part;
                    }
                    EXPECT_GT(parts, 0);
                    EXPECT_LE(hidden, Area(seen) / 3) << seen.Width() << " x " << seen.Height();
                    EXPECT_LE(whole.Width(), tile * 1.05f) << "a tile of " << tile;
                    EXPECT_GE(whole.min.y, seen.max.y + 1) << "the bar on the figure's head";
                    EXPECT_LE(whole.min.y, seen.max.y + 8) << "a bar that floats away from its figure";

                    // Its level reads as the smallest texts of the screen do, a level of two digits within its strip.
                    const bool isWhole = hp == 100;
                    const Ref<Label> level = bar->GetObject()
                                                 ->FindChild(isWhole ? "Texts/BadgeLevel" : "Texts/GaugeLevel")
                                                 ->FindComponent<Label>();
                    const Ref<Object> strip =
                        bar->GetObject()->FindChild(isWhole ? "Images/Badge/Frame" : "Images/Gauge/Frame");
                    ASSERT_TRUE(level->GetObject()->IsActiveInHierarchy());
                    level->SetLiteralText("11");
                    EXPECT_GE(level->FontSize() * Canvas::Scale(), 13.5f) << "digits under 10 pixels tall";
                    EXPECT_LE(level->PreferredWidth(), strip->FindComponent<UiRect>()->Width());
                    EXPECT_LE(Canvas::ScreenBounds(strip).Width(), whole.Width() + 0.01f);
                }
            }
        }
    }
}

/// The camera of the battle view, at the south end.
void LookAtTheBattle() {
    const CameraScroll::Views views =
        CameraScroll::ComputeViews(static_cast<float>(Screen::Height()) / Screen::Width());
    const Ref<Object> eye = Camera::Main()->GetObject();
    eye->SetPosition(Vec3(0, 0, 12.5f) + views.battlePhasePos);
    eye->SetRotation(views.battlePhaseRot);
}

// A monster of the monster phase towers over the units that fight it, twice as tall as a card's unit, with its bar
// clear above it.
TEST(UnitBars, AMonsterTowersOverTheUnitsWithItsBarAboveIt) {
    BarsStage stage;
    LookAtTheBattle();
    const Ref<Character> unit = stage.FromTemplate<Character>("ingame/characters/C0006", FieldType::SOUTH);
    unit->GetObject()->SetPosition({-4, 0, 0});
    stage.Frame();
    const float unitHeight =
        PictureOnScreen(*unit->GetObject()->FindChild("Model/Body/Picture")->FindComponent<WorldPicture>()).Height();
    for (const char* key : {"M0005", "M0006", "M0007"}) {
        SCOPED_TRACE(key);
        const Ref<Monster> monster = stage.FromTemplate<Monster>(Format("ingame/monsters/{0}", key), FieldType::NONE);
        monster->GetObject()->SetPosition({2, 0, 0});
        const Ref<UnitHpUI> bar = stage.BarOf(*monster, 50);
        ASSERT_TRUE(bar);
        stage.Frame();
        const Rect seen =
            PictureOnScreen(*monster->GetObject()->FindChild("Model/Body/Picture")->FindComponent<WorldPicture>());
        EXPECT_GE(seen.Height(), unitHeight * 1.9f);
        EXPECT_GE(Canvas::ScreenBounds(bar->GetObject()->FindChild("Images/Gauge/Well")).min.y, seen.max.y);
        monster->GetObject()->DestroyNow();
        stage.Frame();
    }
}

// The ring that a card's unit stands on lies flat on the ground round its feet, whichever way the unit turns.
TEST(UnitBars, AUnitsRingLiesFlatRoundItsFeet) {
    BarsStage stage;
    const Ref<Object> object =
        MakeCopy(Assets::Find<Template>("ingame/characters/C0003")->Root(), Vec3(3, 0, 9), FromEuler({0, 30, 0}));
    Replication::Spawn(object);
    stage.Frames(2);
    const Ref<Object> ring = object->FindChild("TeamShadow");
    ASSERT_TRUE(ring);
    const Ref<WorldPicture> picture = ring->FindComponent<WorldPicture>();
    ASSERT_TRUE(picture);
    const Vec2 half = picture->Size() / 2.0f;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
        const Vec3 point = ring->LocalToWorld() * Vec4(corner * half, 0, 1);
        EXPECT_NEAR(point.y, 0, 1e-4f);
        EXPECT_NEAR(glm::distance(Vec2(point.x, point.z), Vec2(3, 9)), glm::length(half * ring->WorldScale().x), 1e-3f);
    }
}

TEST(UnitBars, WithoutTheMatchDisplayAUnitHasNoBar) {
    BarsStage stage;
    stage.ui->GetObject()->DestroyNow();
    const Ref<Character> unit = stage.Spawn<Character>("Character");
    unit->nowHp = 30;
    unit->UpdateHpUI(true);
    stage.Frame();
    EXPECT_TRUE(Scenes::FindAllActive<UnitHpUI>().empty());
}

}  // namespace
}  // namespace duelgate::test
