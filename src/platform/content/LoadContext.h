#pragma once
// The state of reading one content file: where we are in it (for error lines), the objects
// that references may point at, and the references waiting for the whole file to exist.
//
// The JSON document is only declared here: what reads it lives in this folder's .cpp files,
// so the many files that declare fields never compile the JSON library.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace br {

class Object;
class GameObject;

using json = nlohmann::json;

// Objects of one file, found by the "id" they carry or by their path of names from a root.
class ReferenceTable {
public:
    void AddId(int64_t id, Object* object) { byId_[id] = object; }
    bool HasId(int64_t id) const { return byId_.contains(id); }
    Object* FindId(int64_t id) const;
    void AddRoot(GameObject* root) { roots_.push_back(root); }
    GameObject* FindPath(std::string_view path) const;

private:
    std::unordered_map<int64_t, Object*> byId_;
    std::vector<GameObject*> roots_;
};

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    std::string pointer() const;

    // Marks one step into the document for as long as it lives.
    class Scope {
    public:
        Scope(LoadContext& ctx, std::string_view key);
        Scope(LoadContext& ctx, size_t index);
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx_;
    };

    // Throws ContentError "file: /pointer: expected ...".
    [[noreturn]] void Fail(std::string_view expected) const;

    // Reads a required or optional member of an object, naming it in any error.
    const json& Member(const json& object, std::string_view key) const;

    ReferenceTable& references() { return references_; }
    void Defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
    void ResolveDeferred();

private:
    std::string file_;
    std::vector<std::string> path_;
    ReferenceTable references_;
    std::vector<std::function<void()>> deferred_;
};

// Maps objects of a source hierarchy to their copies while cloning it.
class CloneContext {
public:
    void Map(const Object* from, Object* to) { map_[from] = to; }
    Object* Find(const Object* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace br
