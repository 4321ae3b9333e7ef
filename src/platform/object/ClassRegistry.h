#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace duelgate {

/// Makes the classes derived from `Base` by name. Each class enters itself, from its own source file.
template <class Base>
class ClassRegistry {
public:
    using Factory = std::unique_ptr<Base> (*)();

    template <class T>
    static std::unique_ptr<Base> Make() {
        return std::make_unique<T>();
    }

    template <class T>
    static bool Register(std::string_view name) {
        if (!Factories().emplace(name, &Make<T>).second) {
            throw std::logic_error("Two classes are registered as " + std::string(name));
        }
        return true;
    }

    /// The factory of that name, or null.
    static Factory Find(std::string_view name) {
        const auto found = Factories().find(name);
        return found == Factories().end() ? nullptr : found->second;
    }

    static const auto& All() { return Factories(); }

private:
    static std::map<std::string, Factory, std::less<>>& Factories() {
        static std::map<std::string, Factory, std::less<>> factories;
        return factories;
    }
};

}  // namespace duelgate

#define DUELGATE_REGISTER(Base, Class, name) \
    [[maybe_unused]] static const bool isRegistered##Class = ::duelgate::ClassRegistry<Base>::Register<Class>(name)
