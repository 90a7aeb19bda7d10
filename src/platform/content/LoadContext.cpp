/*
 * Keeps the position inside one content file, the objects that references can name and the work
 * put off until the file is built. Scopes push and pop path steps as readers go down the document,
 * and Fail turns the current steps into a message and throws. ResolveDeferred runs the queued work
 * in the order it was added.
 */
#include "platform/content/LoadContext.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/object/GameObject.h"

namespace br {

Object* ReferenceTable::FindId(int64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

GameObject* ReferenceTable::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        // For "Route/A/B" the root name is "Route" and "A/B" is looked up under it. Roots may
        // share a name: one without that child is passed over for the next.
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        if (t) return t->gameObject();
    }
    return nullptr;
}

LoadContext::Scope::Scope(LoadContext& ctx, std::string_view key) : ctx_(ctx) {
    std::string escaped;
    // JSON pointer escaping, so a slash inside a key isn't taken for a step: "a/b" becomes "a~1b".
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    ctx_.path_.push_back(std::move(escaped));
}

LoadContext::Scope::Scope(LoadContext& ctx, size_t index) : ctx_(ctx) {
    ctx_.path_.push_back(std::to_string(index));
}

std::string LoadContext::pointer() const {
    if (path_.empty()) return "/";
    std::string out;
    for (auto& p : path_)
        out += "/" + p;
    return out;
}

void LoadContext::Fail(std::string_view expected) const {
    throw ContentError(file_ + ": " + pointer() + ": " + std::string(expected));
}

const json& LoadContext::Member(const json& object, std::string_view key) const {
    auto it = object.find(key);
    if (it == object.end()) {
        Scope at(const_cast<LoadContext&>(*this), key);
        Fail("a value is required here");
    }
    return *it;
}

void LoadContext::ResolveDeferred() {
    // A resolution never defers more, but keep the loop honest if one does.
    for (size_t i = 0; i < deferred_.size(); ++i)
        deferred_[i]();
    deferred_.clear();
}

}  // namespace br
