#pragma once

#include <string_view>
#include <utility>

#include "platform/storage/Settings.h"

namespace duelgate::test {

/// Lays YAML over the settings for as long as it lives: `ScopedSettings settings("backend.port: 4000");`
class ScopedSettings {
public:
    explicit ScopedSettings(std::string_view yaml = {}) : before(Settings::All()) {
        Settings::Override(DataNode::ParseYaml(yaml, "test settings"));
    }
    ~ScopedSettings() { Settings::Replace(std::move(before)); }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    DataNode before;
};

}  // namespace duelgate::test
