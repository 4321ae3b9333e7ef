#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/object/ClassRegistry.h"
#include "platform/object/Ref.h"

/// Lets content and bundles name an asset class. Put it in the class's source file.
#define REGISTER_ASSET(Class) DUELGATE_REGISTER(::duelgate::Asset, Class, #Class)

namespace duelgate {

class DataNode;
class Fields;

/// Something that a bundle holds and many objects share: a template, a sprite, a sound, a table. It is loaded when it
/// is first asked for and lives until its bundle is closed.
class Asset : public Tracked {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    /// Its folder under its kind's, and its name: "ui/Dialog".
    const std::string& Id() const { return id; }
    std::string Name() const { return id.substr(id.rfind('/') + 1); }

    /// As `Component::Describe`.
    virtual void Describe(Fields&) {}

    /// For the content checker: whether this is a collection with an entry of that key.
    virtual bool HasEntry(std::string_view /*key*/) const { return false; }

    /// Called by the content checker: throw to refuse the asset.
    virtual void Verify() {}

protected:
    /// Reads the asset's document; by default into its fields.
    virtual void Load(const DataNode& document);

    /// The bundle is being closed. The asset's memory stays until the end of the frame.
    virtual void Close() { Expire(); }

    /// The picture, samples or text packed with the document, read anew each time. Empty, and logged, if damaged.
    std::string ReadBytes() const { return readBytes ? readBytes() : std::string(); }

    /// For an asset made while the program runs: the bytes that `ReadBytes` answers.
    void KeepBytes(std::string bytes) {
        readBytes = [kept = std::move(bytes)] { return kept; };
    }

private:
    friend class Bundle;

    std::string id;
    std::function<std::string()> readBytes;
};

/// Bytes that the game reads for itself, such as an enciphered table.
class TextAsset : public Asset {
public:
    std::string Text() const { return ReadBytes(); }
};

}  // namespace duelgate
