#pragma once

#include <string>
#include <vector>

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class CustomButton;
class SoundSource;
class TextureImage;
class VideoPlayer;

/// The credits, "CrewInfoPopUp": the logo film, then the members of each team one by one, then the thanks, after
/// which the pop-up closes itself. Every opening starts again from the film.
class CrewInfoPopUpUI : public PopUpUI {
public:
    static constexpr float kMemberSeconds = 0.5f;
    static constexpr float kTeamSeconds = 2;
    static constexpr float kPauseSeconds = 1;
    static constexpr float kPrepareCheckSeconds = 1;

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;

    /// Kept, though nothing reads it.
    void SetEventClearResult(bool result) { eventClearResult = result; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    Routine ShowCrew();
    Routine ShowTeam(Ref<Object> group, std::vector<Ref<Object>> members);

    Ref<Object> quibrennaGO;
    std::vector<Ref<Object>> quibrennaMembers;
    Ref<Object> treskelmoGO;
    std::vector<Ref<Object>> treskelmoMembers;
    Ref<Object> specialThankText;
    Ref<TextureImage> renderImage;
    Ref<VideoPlayer> videoPlayer;
    Ref<SoundSource> audio;
    Ref<CustomButton> closeBtn;
    /// The film's name in the folder of films, without its ".mp4".
    std::string videoName = "Logo";

    RoutineHandle sequence;
    bool eventClearResult = false;
};

}  // namespace duelgate
