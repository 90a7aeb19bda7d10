/*
 * Turns relative paths into shared, cached content objects. A request is checked, matched to a
 * file on disk, looked up in the cache under that file's full name, and then read by extension,
 * with JSON split further into prefabs and data assets. Reading a file can ask for further files,
 * so loading re-enters itself, and the set of names in progress stops a circle of files. Results
 * carry errors out; exceptions raised while fields are read are turned into them here. One store
 * exists at a time and is reached through a global pointer.
 */
#include "platform/content/Assets.h"

#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/ContentError.h"
#include "platform/content/FieldTable.h"
#include "platform/content/Json.h"
#include "platform/content/ObjectLoader.h"
#include "platform/content/Prefab.h"
#include "platform/util/Assert.h"

namespace br {
namespace {
Assets* g_assets = nullptr;

bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size, finds an empty part and refuses it. "a//b" fails the same way at its middle part.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

Result<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {
    BR_ASSERT(g_assets == nullptr, "one asset store at a time");
    g_assets = this;
}

Assets::~Assets() {
    // The cache goes first, while Get() still answers, so asset destructors run with the store in
    // place. Assets held elsewhere outlive it.
    cache_.clear();
    if (g_assets == this) g_assets = nullptr;
}

Assets& Assets::Get() {
    BR_REQUIRE(g_assets != nullptr, "assets need a running engine");
    return *g_assets;
}

Result<std::filesystem::path> Assets::Resolve(std::string_view path) const {
    auto key = ResolveKey(path);
    if (!key) return Error{key.error()};
    return root_ / key.value();
}

// The path of the content file, relative to the root: the path itself, or with ".json" or
// ".txt" appended when only that exists.
Result<std::string> Assets::ResolveKey(std::string_view path) const {
    if (!IsSafeRelative(path)) return Error{fmt::format("\"{}\": not a path inside assets/", path)};
    std::string key(path);
    // With an error code a failed disk query counts as "not a file" instead of throwing. A folder
    // does not count either, so a folder "Enemies" does not hide "Enemies.json".
    std::error_code ec;
    if (std::filesystem::is_regular_file(root_ / key, ec)) return key;
    if (!key.ends_with(".json")) {
        for (const char* ext : {".json", ".txt"}) {
            if (std::filesystem::is_regular_file(root_ / (key + ext), ec)) return key + ext;
        }
    }
    return Error{fmt::format("assets/{}: no such file", path)};
}

// Reads the disk on each call and leaves the cache alone.
Result<std::string> Assets::ReadText(std::string_view path) const {
    auto file = Resolve(path);
    if (!file) return Error{file.error()};
    return ReadWholeFile(file.value());
}

// The extension includes its dot, as path::extension() gives it. A second loader for the same
// extension replaces the first, and ".json" and ".txt" are handled before this table is consulted.
void Assets::RegisterLoader(std::string extension, Loader loader) {
    loaders_[std::move(extension)] = std::move(loader);
}

Result<std::shared_ptr<Asset>> Assets::LoadAny(std::string_view path) {
    // Most references name a file already loaded by its full name: no need to ask the disk.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto found = ResolveKey(path);
    if (!found) return Error{found.error()};
    const std::string& key = found.value();
    // A short name misses above but may be loaded already: "Stage 3" resolves to "Stage 3.json",
    // so both spellings share one asset.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (loading_.contains(key)) return Error{"assets/" + key + ": refers to itself"};
    // Marked before reading, because asset fields call LoadAny again: if A names B and B names A,
    // the second request for A is refused and both loads fail.
    loading_.insert(key);
    auto loaded = LoadFile(root_ / key, key);
    // Unmarked before the result is checked, so a failed load can be tried again. Failures are not
    // cached.
    loading_.erase(key);
    if (!loaded) return loaded;
    // Set once loading has succeeded; a loader that reports success must therefore return a
    // non-null asset.
    loaded.value()->path_ = key;
    cache_[key] = loaded.value();
    return loaded;
}

Result<std::shared_ptr<Asset>> Assets::LoadFile(const std::filesystem::path& file,
                                                const std::string& key) {
    std::string ext = file.extension().string();
    if (ext == ".json") return LoadJson(file, key);
    if (ext == ".txt") {
        auto text = ReadWholeFile(file);
        if (!text) return Error{text.error()};
        auto asset = std::make_shared<TextAsset>();
        asset->text = std::move(text.value());
        return std::shared_ptr<Asset>(asset);
    }
    if (auto it = loaders_.find(ext); it != loaders_.end()) return it->second(file, key);
    return Error{"assets/" + key + ": no loader for files of kind \"" + ext + "\""};
}

Result<std::shared_ptr<Asset>> Assets::LoadJson(const std::filesystem::path& file,
                                                const std::string& key) {
    const std::string name = "assets/" + key;
    auto text = ReadWholeFile(file);
    if (!text) return Error{text.error()};
    auto parsed = ParseJson(text.value(), name);
    if (!parsed) return Error{parsed.error()};
    const json& doc = parsed.value();
    if (doc.is_object() && doc.contains("prefab")) {
        auto prefab = ObjectLoader::BuildPrefab(doc, name);
        if (!prefab) return Error{prefab.error()};
        return std::shared_ptr<Asset>(prefab.value());
    }
    LoadContext ctx(name);
    try {
        // Fail has to leave by throwing: the code below indexes the const document with "type",
        // which needs that key to exist.
        if (!doc.is_object() || !doc.contains("type"))
            ctx.Fail("an asset: {\"prefab\": {...}} or {\"type\": ..., \"fields\": {...}}");
        // Other keys are refused, so a misspelled "feilds" is an error rather than an asset left
        // with its defaults.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "type" && it.key() != "fields") {
                LoadContext::Scope at(ctx, it.key());
                ctx.Fail("a key of a data asset (type or fields)");
            }
        std::string typeName;
        {
            LoadContext::Scope at(ctx, "type");
            if (!doc["type"].is_string()) ctx.Fail("the name of a data asset type");
            typeName = doc["type"].get<std::string>();
        }
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->createAsset) {
            LoadContext::Scope at(ctx, "type");
            ctx.Fail("the name of a data asset type (\"" + typeName + "\" is none)");
        }
        std::shared_ptr<DataAsset> asset = type->createAsset();
        // Without "fields" the asset keeps the values createAsset gave it.
        if (doc.contains("fields")) {
            LoadContext::Scope at(ctx, "fields");
            type->fields->Read(type->assetAddress(asset.get()), doc["fields"], ctx, type->name);
        }
        // References found while reading are bound last. They hold addresses of fields inside the
        // asset, so it must stay where it is until this is done.
        ctx.ResolveDeferred();
        return std::shared_ptr<Asset>(asset);
    } catch (const ContentError& e) {
        return Error{e.what()};
    }
}

std::shared_ptr<DataAsset> Assets::InstantiateData(const DataAsset& original) {
    const TypeInfo& type = original.type();
    std::shared_ptr<DataAsset> copy = type.createAsset();
    // Nothing is entered in this context, so references keep their original targets, and assets
    // named by fields are shared, not duplicated. The copy gets no path and is not cached.
    CloneContext ctx;
    type.fields->Copy(type.assetAddress(const_cast<DataAsset*>(&original)),
                      type.assetAddress(copy.get()), ctx);
    return copy;
}

size_t Assets::UnloadUnused() {
    size_t dropped = 0;
    // Dropping a prefab can free the assets its template held; go until nothing changes.
    for (bool again = true; again;) {
        again = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 is the cache's own pointer. If b.json holds a.txt, the first pass keeps
            // a.txt (count 2) and drops b.json, the second drops a.txt, and a third finds nothing
            // to do; the result is 2.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++dropped;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

}  // namespace br
