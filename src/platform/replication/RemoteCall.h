#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "platform/replication/Protocol.h"

// Each macro declares, inside a `Replicated`, the method `Name` that runs at the far end and its sender `CallName`,
// with the same parameters. Follow it with `;` and define the method as usual, or with `override;`, or with a body.
//
//     SERVER_COMMAND(CmdUseSpell, const std::string& spellKey, Vec3 target);
//     CLIENT_CALL(RpcAllocateEnd);
//
//     player->CallCmdUseSpell("S0001", target);
//
// Parameters are of the types that Wire.h lists, by value or by const reference, without defaults or overloads.

/// Sent by the client that owns the object, and by no other; runs on the server. The values are whatever that client
/// chose, so the method must check them. On a host it runs at once.
#define SERVER_COMMAND(Name, ...) DUELGATE_REMOTE_CALL(Server, Name, __VA_ARGS__)

/// Sent by the server; runs on every ready client, after the changes that the object's variables had until then. A
/// host's own client runs it in the next frame.
#define CLIENT_CALL(Name, ...) DUELGATE_REMOTE_CALL(AllClients, Name, __VA_ARGS__)

/// A client call that only the object's owner receives; nobody does if it has none.
#define OWNER_CALL(Name, ...) DUELGATE_REMOTE_CALL(Owner, Name, __VA_ARGS__)

#define DUELGATE_REMOTE_CALL(target, Name, ...)                                                                     \
    ::duelgate::RemoteCall<void(__VA_ARGS__)> Call##Name{this, &std::remove_pointer_t<decltype(this)>::Name, #Name, \
                                                         ::duelgate::CallTarget::target};                           \
    void Name(__VA_ARGS__)

namespace duelgate {

class Replicated;

enum class CallTarget { Server, AllClients, Owner };

/// The part of `RemoteCall` that does not depend on the parameters.
class RemoteCallBase {
public:
    RemoteCallBase(const RemoteCallBase&) = delete;
    RemoteCallBase& operator=(const RemoteCallBase&) = delete;

    uint32_t Id() const { return id; }
    std::string_view Name() const { return name; }
    CallTarget Target() const { return target; }

    /// Runs the method, if the rest of the message is exactly its arguments.
    virtual void Receive(WireReader& arguments) const = 0;

protected:
    RemoteCallBase(Replicated& owner, const std::type_info& declaringClass, std::string_view name, CallTarget target);
    ~RemoteCallBase() = default;

    /// Whom a client call goes to: those its declaration names, or the component's audience or everyone else.
    enum class Reach { Declared, Audience, AllButAudience };

    bool RunsAtOnce() const;
    void Send(const PayloadWriter& writeArguments, Reach reach = Reach::Declared) const;

    Replicated& owner;

private:
    bool MaySend() const;

    std::string_view name;
    CallTarget target;
    uint32_t id;
};

template <class Signature>
class RemoteCall;

/// The sender that the macros above declare.
template <class... Parameters>
class RemoteCall<void(Parameters...)> final : public RemoteCallBase {
public:
    template <class Owner>
    RemoteCall(Owner* owner, void (Owner::*method)(Parameters...), std::string_view name, CallTarget target)
        : RemoteCallBase(*owner, typeid(Owner), name, target), method(static_cast<Method>(method)) {}

    void operator()(const std::remove_cvref_t<Parameters>&... arguments) const {
        if (RunsAtOnce()) return (owner.*method)(arguments...);
        Send([&](WireWriter& writer) { writer.Write(arguments...); });
    }

    /// A client call to the component's `PrivateAudience` alone; to nobody if it has none.
    void ToAudience(const std::remove_cvref_t<Parameters>&... arguments) const {
        Send([&](WireWriter& writer) { writer.Write(arguments...); }, Reach::Audience);
    }

    /// A client call to every ready client but the component's `PrivateAudience`.
    void ToAllButAudience(const std::remove_cvref_t<Parameters>&... arguments) const {
        Send([&](WireWriter& writer) { writer.Write(arguments...); }, Reach::AllButAudience);
    }

private:
    using Method = void (Replicated::*)(Parameters...);

    void Receive(WireReader& arguments) const override {
        std::apply([&](auto&&... values) { (owner.*method)(std::move(values)...); },
                   arguments.ReadLast<std::tuple<std::remove_cvref_t<Parameters>...>>());
    }

    Method method;
};

}  // namespace duelgate
