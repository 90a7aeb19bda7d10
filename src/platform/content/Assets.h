#pragma once
// The asset store: loads content files under the assets root once, shares them between all
// that refer to them, and drops those nothing holds any more. Paths are relative to the root,
// use '/', and may leave out ".json" ("Resources/Stages/Stage 3"); a path that would leave
// the root is refused.
//
// JSON files hold one of: {"prefab": {object}}, {"type": "Name", "fields": {...}} (a data
// asset of a registered type). Files of other kinds (".txt" text, and later models, sounds,
// images) are read by the loader registered for their extension.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/content/Asset.h"
#include "platform/util/Result.h"

namespace br {

class Prefab;

class Assets final {
public:
    explicit Assets(std::filesystem::path root);
    ~Assets();
    static Assets& Get();

    const std::filesystem::path& root() const { return root_; }

    Result<std::shared_ptr<Asset>> LoadAny(std::string_view path);
    template <class T>
    Result<std::shared_ptr<T>> Load(std::string_view path) {
        auto any = LoadAny(path);
        if (!any) return Error{any.error()};
        auto typed = std::dynamic_pointer_cast<T>(any.value());
        if (!typed) return Error{std::string(path) + ": not an asset of the wanted kind"};
        return typed;
    }

    // A copy of a data asset that the caller owns alone (the shop's item copies).
    std::shared_ptr<DataAsset> InstantiateData(const DataAsset& original);
    template <class T>
    std::shared_ptr<T> Instantiate(const T& original) {
        return std::static_pointer_cast<T>(InstantiateData(original));
    }

    // Drops every cached asset that nothing else holds; returns how many went.
    size_t UnloadUnused();
    size_t cachedCount() const { return cache_.size(); }

    // The full path of a content file, or an error when the path is unsafe or missing.
    Result<std::filesystem::path> Resolve(std::string_view path) const;
    Result<std::string> ReadText(std::string_view path) const;

    using Loader = std::function<Result<std::shared_ptr<Asset>>(const std::filesystem::path& file,
                                                                const std::string& path)>;
    void RegisterLoader(std::string extension, Loader loader);

private:
    Result<std::string> ResolveKey(std::string_view path) const;
    Result<std::shared_ptr<Asset>> LoadFile(const std::filesystem::path& file,
                                            const std::string& key);
    Result<std::shared_ptr<Asset>> LoadJson(const std::filesystem::path& file,
                                            const std::string& key);

    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
    std::map<std::string, Loader, std::less<>> loaders_;
    std::set<std::string, std::less<>> loading_;  // to refuse a file that includes itself
};

// Loading by resource path, as game code does: Resources::Load<Prefab>("Stages/Stage 3")
// reads assets/Resources/Stages/Stage 3.json. A failure logs its line and returns nothing.
class Resources final {
public:
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path);
    static void UnloadUnusedAssets() { Assets::Get().UnloadUnused(); }
};

}  // namespace br

#include "platform/util/Log.h"

namespace br {
template <class T>
std::shared_ptr<T> Resources::Load(std::string_view path) {
    auto r = Assets::Get().Load<T>("Resources/" + std::string(path));
    if (!r) {
        Log::Line(r.error());
        return nullptr;
    }
    return r.value();
}
}  // namespace br
