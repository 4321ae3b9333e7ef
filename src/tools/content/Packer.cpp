#include "tools/content/Packer.h"

#include <algorithm>
#include <memory>
#include <set>

#include "platform/assets/Assets.h"
#include "platform/collections/Lists.h"
#include "platform/crypto/Digest.h"
#include "platform/loop/Runtime.h"
#include "platform/storage/DataGuard.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "tools/content/ContentKind.h"

namespace duelgate::tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDigestFolder = "digests";
constexpr const char* kFilmFolder = "videos";
/// The digest of the last content that passed the check, in the digest folder.
constexpr const char* kCheckedFile = "checked";

/// Reads and packs the content, and gathers the errors that are logged meanwhile.
class Packing {
public:
    explicit Packing(const PackInput& input) : roots(input.roots), source(input.roots), job(source, input.cacheFolder) {
        for (const auto& [folder, factory] : ClassRegistry<ContentKind>::All()) {
            ContentKind& kind = *kinds.emplace_back(factory());
            for (const auto& [id, entry] : source.Entries(folder))
                GuardData(entry.node, [&] { kind.Pack(entry, job); });
            GuardData({}, [&] { kind.Finish(job); });
        }
        job.MakeBytes();
    }

    void Write(const fs::path& packFolder) {
        WriteBundle(Assets::kBuiltInBundle, packFolder, packFolder / kDigestFolder);
        const fs::path bundleFolder = packFolder / Assets::kBundleFolder;
        fs::create_directories(bundleFolder);
        for (const auto& [name, group] : source.Groups()) {
            for (const std::string& bundle : group.bundles)
                WriteBundle(bundle, bundleFolder, packFolder / kDigestFolder);
        }
        std::string digests;
        const fs::directory_iterator listing(bundleFolder);
        for (const fs::path& file : std::set<fs::path>(begin(listing), end(listing))) {
            const std::string name = file.filename().string();
            if (!source.HasBundle(name)) {
                if (name != Assets::kDigestListName) fs::remove(file);
                continue;
            }
            digests += Format("{0}  {1}\n", Sha256Hex(ReadFile(file).value_or("")), name);
        }
        // Written last: the file server takes a bundle as whole only when it matches.
        if (!SaveFile(bundleFolder / Assets::kDigestListName, digests)) {
            Log::Error("The digests of the bundles in {0} are not written", bundleFolder.string());
        }
        CopyFilms(packFolder);
    }

    void Check() {
        const Runtime runtime;
        CheckGroup({.bundles = {Assets::kBuiltInBundle}});
        for (const auto& [name, group] : source.Groups()) CheckGroup(group);

        OpenBundle(Assets::kBuiltInBundle);
        for (const auto& [name, group] : source.Groups()) OpenGroup(group);
        for (const auto& kind : kinds) GuardData({}, [&] { kind->Check(source); });
    }

    /// Changes whenever a file that the check reads, the bundles and groups it makes of them, or the program that
    /// checks them, do. Content that packs nothing, as the key rules do, is checked all the same.
    std::string CheckedDigest() const {
        std::error_code error;
        const fs::path program = ProgramFile();
        std::string digests = Format("{0} {1} {2}\n", program.string(), fs::file_size(program, error),
                                     fs::last_write_time(program, error).time_since_epoch().count());
        std::vector<fs::path> files;
        for (const fs::path& root : roots) {
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        }
        std::ranges::sort(files);
        for (const auto& kind : kinds) Lists::Append(files, kind->FilesChecked(source));
        for (const fs::path& file : files) {
            digests += Format("{0} {1}\n", file.string(), Sha256Hex(ReadFile(file).value_or("")));
        }
        digests += job.DigestOf(Assets::kBuiltInBundle);
        for (const auto& [name, group] : source.Groups()) {
            digests += "\n" + name;
            for (const std::string& need : group.needs) digests += " <" + need;
            for (const std::string& bundle : group.bundles) digests += " " + bundle + " " + job.DigestOf(bundle);
        }
        return Sha256Hex(digests);
    }

    Problems problems;

private:
    /// Films are not packed: the game plays them as files of the pack folder, by their names.
    void CopyFilms(const fs::path& packFolder) const {
        for (const fs::path& root : roots) {
            if (!fs::is_directory(root / kFilmFolder)) continue;
            for (const auto& film : fs::directory_iterator(root / kFilmFolder)) {
                if (film.path().extension() != ".mp4") continue;
                const fs::path copy = packFolder / film.path().filename();
                if (fs::exists(copy) && ReadFile(copy) == ReadFile(film.path())) continue;
                std::ignore = SaveFile(copy, ReadFile(film.path()).value_or(""));
            }
        }
    }

    void WriteBundle(const std::string& bundle, const fs::path& folder, const fs::path& digestFolder) {
        const std::string digest = job.DigestOf(bundle);
        // Only a plain file is left as it is: a named pipe or the like in a bundle's place is written over, as the
        // file server serves none and tells the operator to pack again.
        std::error_code ignored;
        if (fs::is_regular_file(folder / bundle, ignored) && ReadFile(digestFolder / bundle) == digest) return;
        fs::remove(digestFolder / bundle);
        if (SaveFile(folder / bundle, WriteBundleFile(job.AssetsOf(bundle)))) {
            std::ignore = SaveFile(digestFolder / bundle, digest);
        }
    }

    void CheckGroup(const BundleGroup& group) {
        OpenGroup(group);
        for (const std::string& bundle : group.bundles) OpenBundle(bundle)->VerifyAll();
        Assets::CloseAll();
    }

    void OpenGroup(const BundleGroup& group) {
        OpenBundle(Assets::kBuiltInBundle);
        for (const std::string& need : group.needs) OpenGroup(source.Groups().At(need));
        for (const std::string& bundle : group.bundles) OpenBundle(bundle);
    }

    Ref<Bundle> OpenBundle(const std::string& name) {
        for (const Ref<Bundle> bundle : Assets::OpenBundles()) {
            if (bundle->Name() == name) return bundle;
        }
        return Assets::Open(name, job.AssetsOf(name));
    }

    LogSubscription subscription =
        Log::ListenOnAnyThread([this](const std::string& message, const std::string& origin, LogType type) {
            if (type == LogType::Log || type == LogType::Warning) return;
            const std::string problem = origin.empty() ? message : message + " (" + origin + ")";
            if (std::ranges::count(problems, problem) == 0) problems.push_back(problem);
        });
    std::vector<fs::path> roots;
    ContentSource source;
    PackJob job;
    std::vector<std::unique_ptr<ContentKind>> kinds;
};

}  // namespace

Problems PackContent(const PackInput& input, const fs::path& packFolder) {
    Packing packing(input);
    if (!packing.problems.empty()) return packing.problems;
    const fs::path checkedFile = packFolder / kDigestFolder / kCheckedFile;
    const std::string checked = input.check ? packing.CheckedDigest() : std::string();
    if (input.check && ReadFile(checkedFile) != checked) {
        fs::remove(checkedFile);
        packing.Check();
        if (!packing.problems.empty()) return packing.problems;
    }
    packing.Write(packFolder);
    if (input.check) std::ignore = SaveFile(checkedFile, checked);
    return packing.problems;
}

Problems CheckContent(const PackInput& input) {
    Packing packing(input);
    // An entry that could not be packed would be reported again by everything that uses it.
    if (packing.problems.empty()) packing.Check();
    return packing.problems;
}

}  // namespace duelgate::tools
