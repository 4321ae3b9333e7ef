/*
 * Gives each tracked thing a slot and that slot's current generation. `Expire` raises the count,
 * so handles that remember the old one are empty from then on, and the slot can serve again.
 */
#include "platform/object/Ref.h"

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include <cxxabi.h>

namespace duelgate {
namespace {

// Not destroyed at exit, so that statics torn down later can still return slots.
[[clang::no_destroy]] constinit std::vector<uint32_t> freeSlots;

std::string PlainName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name = demangled ? demangled.get() : type.name();
    // Searching back from the first "<" leaves scopes in template arguments alone:
    // duelgate::Box<duelgate::Card> becomes Box<duelgate::Card>.
    if (const size_t scope = name.rfind("::", name.find('<')); scope != std::string::npos) name.erase(0, scope + 2);
    if (name.ends_with('*')) name.pop_back();
    return name;
}

}  // namespace

const std::string& TypeName(const std::type_info& type) {
    [[clang::no_destroy]] static std::unordered_map<std::type_index, std::string> names;
    const auto [entry, isNew] = names.try_emplace(type);
    if (isNew) entry->second = PlainName(type);
    return entry->second;
}

Tracked::Tracked() {
    if (freeSlots.empty()) {
        freeSlots.push_back(static_cast<uint32_t>(Lifetime::generations.size()));
        // Counts start at 1 and a retired slot stays at 0, so 0 belongs to no living thing.
        Lifetime::generations.push_back(1);
    }
    lifetime.slot = freeSlots.back();
    lifetime.generation = Lifetime::generations[lifetime.slot];
    freeSlots.pop_back();
}

void Tracked::Expire() {
    if (!lifetime.IsAlive()) return;
    // A slot whose count has come round is retired, so that no lifetime repeats.
    if (++Lifetime::generations[lifetime.slot] != 0) freeSlots.push_back(lifetime.slot);
}

EmptyRefError::EmptyRefError(const std::type_info& pointerType)
    : std::logic_error("An empty or destroyed Ref<" + TypeName(pointerType) + "> was used.") {}

}  // namespace duelgate
