#pragma once

#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/text/NamedEnum.h"
#include "platform/time/DateTime.h"

namespace duelgate {

/// Keeps the lobby on the backend's clock. The offset from the device's is measured when the lobby starts, and holds in
/// every scene. It is checked after each stay in the background, and a device whose clock was moved restarts the game.
class TimeManager : public Component {
public:
    /// What the backend's next answer is for.
    NAMED_MEMBER_ENUM(ETimeManagerStatus, INIT, PAUSE, RESUME);

    static constexpr std::string_view DateFormat = DateTime::kIsoFormat;

    /// Empty outside the lobby.
    static Ref<TimeManager> Instance();

    /// The backend's time; the device's until the first answer.
    static DateTime nowUTC();

    /// `nowUTC` in `DateFormat`.
    static std::string Today();

    /// `nowUTC` in whole milliseconds, and so many seconds on.
    static DateTime GetChangedToday(double seconds);

    /// Stands for a time that is not known.
    static DateTime GetDummyDate() { return {2017, 12, 24}; }

    /// Asks the backend for its time, to measure the offset anew.
    void InitailizedServerTime();

    /// Asks the backend for its time.
    void KickLoginScene();

    /// Takes the backend's answer.
    void SetServerTime(std::string_view answer);

    /// Restarts the game unless the last answer was a real time, and answers whether it was.
    bool CompareDummyTimeWithUTC() const;

protected:
    void OnWake() override;
    void OnPause(bool pauses) override;

private:
    static inline Ref<TimeManager> instance;

    bool isPaused = false;
    DateTime serverTime = GetDummyDate();
};

}  // namespace duelgate
