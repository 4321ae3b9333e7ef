/*
 * Records lifecycle callbacks from all probes in one list, in the order in which they happen,
 * until a test takes them.
 */
#include "support/Probe.h"

#include "platform/object/Fields.h"

namespace duelgate::test {
namespace {

std::vector<std::string> calls;

}  // namespace

REGISTER_COMPONENT(Probe);

void Probe::Link::Describe(Fields& fields) {
    fields.Required("target", target);
}

std::vector<std::string> Probe::TakeCalls() {
    return std::exchange(calls, {});
}

void Probe::Describe(Fields& fields) {
    fields.Optional("number", number);
    fields.Optional("object", object);
    fields.Optional("other", other);
    fields.Optional("links", links);
    fields.Optional("onPoke", onPoke);
    fields.Action("Add", &Probe::Add);
}

// Notes the callback before acting, so whatever the action triggers is listed after it.
void Probe::Note(const std::string& callback) {
    calls.push_back(Name() + "." + callback);
    Act(callback);
}

void Probe::Act(const std::string& callback) {
    // Looking up first avoids adding an empty function, whose call would throw.
    if (actions.contains(callback)) actions[callback]();
}

}  // namespace duelgate::test
