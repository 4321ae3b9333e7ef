#pragma once

#include <string>

namespace duelgate {

/// Something that stands for one player: the signed-in user, or a view of somebody's profile.
class IUserID {
public:
    virtual ~IUserID() = default;
    virtual void SetUserID(std::string id) = 0;
    virtual std::string GetUserID() const = 0;
};

}  // namespace duelgate
