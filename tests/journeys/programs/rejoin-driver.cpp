// The driven client of a player whose link to the match server breaks: the real client code, signed in as a new guest
// over the game's own channel, and sent to its match as matchmaking would send it, through the loading scene and the
// match scene. From there the driver's steps play it, the reconnect screen's button included.
//
// It prints "SignedIn(ID)" once signed in, and then waits for the file "seat" in its profile's folder, which names its
// seat in a placed match: "ADDRESS PORT SESSION".
#include <fstream>

#include "GuestClient.h"
#include "game/core/GameOptionManager.h"
#include "platform/loop/Program.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Profile.h"
#include "tools/driver/Driver.h"

namespace duelgate::test {
namespace {

/// Signs in as a new guest, and joins the seat once it is named.
class Rejoiner : public Component {
protected:
    void OnWake() override {
        Scenes::Keep(GetObject());
        GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
        signIn.Start();
    }

    void OnFrame() override {
        if (hasJoined || !signIn.Poll()) return;
        std::ifstream file(Profile::DataFolder() / "seat");
        Seat seat;
        if (!(file >> seat.address >> seat.port >> seat.playerSessionId)) return;
        hasJoined = true;
        StartRoutine(Join(seat, this));
    }

private:
    GuestSignIn signIn;
    bool hasJoined = false;
};

REGISTER_COMPONENT(Rejoiner);

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate;
    Scenes::onLoaded.Add([](const std::string& scene, SceneMode) {
        if (scene == "RejoinStart") Scenes::FindObject("Start")->AddComponent<test::Rejoiner>();
    });
    return RunProgram(argc, argv, &tools::Driver::Run);
}
