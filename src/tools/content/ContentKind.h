#pragma once

#include <filesystem>
#include <vector>

#include "platform/object/ClassRegistry.h"
#include "tools/content/ContentSource.h"
#include "tools/content/PackJob.h"

/// Makes a class the packer of a top folder of the content. Put it in the class's source file.
#define REGISTER_CONTENT_KIND(Class, folder) DUELGATE_REGISTER(::duelgate::tools::ContentKind, Class, folder)

namespace duelgate::tools {

/// Turns the entries of one top folder of the content into assets. Report a mistake by throwing a `DataError`
/// (`DataNode::Fail`), or with `GuardData` to go on to the next.
class ContentKind {
public:
    virtual ~ContentKind() = default;

    /// Whether several files may have an entry of one name. Its id then begins with the file's path.
    virtual bool MayRepeatNames() const { return false; }

    /// Called for each entry of the folder.
    virtual void Pack(const SourceEntry& entry, PackJob& job) = 0;

    /// Called after the last entry, for an asset that is gathered from several.
    virtual void Finish(PackJob&) {}

    /// Called by the checker with every bundle open, for what no single asset can verify.
    virtual void Check(const ContentSource&) {}

    /// The files besides the content folders' that `Check` reads, so that packing checks again when one changes.
    virtual std::vector<std::filesystem::path> FilesChecked(const ContentSource&) const { return {}; }
};

}  // namespace duelgate::tools
