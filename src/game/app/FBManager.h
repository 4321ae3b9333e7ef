#pragma once

#include <string>

#include "game/core/PersistentComponent.h"

namespace duelgate {

/// The Facebook log-in, kept for the whole run. A caller starts `RequestSocialID`, waits while `IsRequesting` and then
/// reads `ID` and `Email`; an empty id is a failure or a cancel.
// PENDING: its initialisation, log-out and share dialog, and the locked queue of the phone's completions.
class FBManager : public PersistentComponent<FBManager> {
public:
    static Ref<FBManager> CreateInstance() { return FindOrCreate(); }

    void RequestSocialID();

    const std::string& ID() const { return id; }
    const std::string& Email() const { return email; }
    bool IsRequesting() const { return isRequesting; }

protected:
    void OnWake() override;

private:
    std::string id;
    std::string email;
    bool isRequesting = false;
};

}  // namespace duelgate
