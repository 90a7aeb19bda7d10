/*
 * Turns parsed scene or prefab JSON into game objects, components and field values. BuildAll gives
 * each file its own LoadContext, runs the build step, then resolves deferred references and
 * checks, and turns exceptions into an error Result. In between, Builder makes each object,
 * applies its keys in a fixed order and calls itself for children, while field values go through
 * the component type's FieldTable. Nested scopes on the shared LoadContext keep the error position
 * in step with the recursion.
 */
#include "platform/content/ObjectLoader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/content/FieldTable.h"
#include "platform/content/LoadContext.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Lifecycle.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/util/Rotation.h"

namespace br {
namespace {

// Refuses misspelt or unsupported keys instead of ignoring them. The caller must already know that
// the value is a JSON object, since it.key() throws for an array. A component with the key "field"
// fails at that key, with the list "type, id, enabled, fields".
void RequireOnly(const json& object, std::initializer_list<std::string_view> keys, LoadContext& ctx,
                 std::string_view what) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (auto k : keys)
            known = known || it.key() == k;
        if (!known) {
            LoadContext::Scope at(ctx, it.key());
            std::string all;
            for (auto k : keys)
                all += (all.empty() ? "" : ", ") + std::string(k);
            ctx.Fail(fmt::format("a key of {} (one of {})", what, all));
        }
    }
}

const json& EmptyObject() {
    // A default json is null, which FieldTable::Read refuses, so this has to be an explicit empty
    // object.
    static const json empty = json::object();
    return empty;
}

std::string ReadString(const json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("a string");
    return j.get<std::string>();
}

class Builder {
public:
    Builder(LoadContext& ctx, Scene& scene) : ctx_(ctx), scene_(scene) {}

    // The order matters: "set" runs before "components", so overrides reach components that came
    // with the copy, not ones added here. The parent is null for a root. Each optional key is
    // tested with contains first, because reading an absent key from a const json is undefined.
    GameObject* Object(const json& j, Transform* parent) {
        if (!j.is_object()) ctx_.Fail("an object");
        RequireOnly(j,
                    {"name", "id", "tag", "layer", "active", "transform", "components", "children",
                     "prefab", "set"},
                    ctx_, "an object");
        GameObject* o = j.contains("prefab") ? PrefabInstance(j, parent) : Plain(j, parent);
        if (j.contains("id")) AddId(j["id"], o);
        if (j.contains("tag")) {
            LoadContext::Scope at(ctx_, "tag");
            o->tag = ReadString(j["tag"], ctx_);
        }
        if (j.contains("layer")) Layer(j["layer"], *o);
        if (j.contains("transform")) Pose(j["transform"], *o->transform());
        if (j.contains("set")) Overrides(j["set"], *o);
        if (j.contains("components")) Components(j["components"], *o);
        if (j.contains("children")) {
            LoadContext::Scope at(ctx_, "children");
            const json& children = j["children"];
            if (!children.is_array()) ctx_.Fail("an array of objects");
            for (size_t i = 0; i < children.size(); ++i) {
                LoadContext::Scope child(ctx_, i);
                Object(children[i], o->transform());
            }
        }
        return o;
    }

private:
    GameObject* Plain(const json& j, Transform* parent) {
        std::string name = "GameObject";
        if (j.contains("name")) {
            LoadContext::Scope at(ctx_, "name");
            name = ReadString(j["name"], ctx_);
        }
        GameObject* o = GameObject::CreateIn(scene_, std::move(name), parent);
        Active(j, *o);
        return o;
    }

    GameObject* PrefabInstance(const json& j, Transform* parent) {
        std::shared_ptr<Prefab> prefab;
        {
            LoadContext::Scope at(ctx_, "prefab");
            std::string path = ReadString(j["prefab"], ctx_);
            auto loaded = Assets::Get().Load<Prefab>(path);
            if (!loaded) ctx_.Fail("a prefab: " + loaded.error());
            prefab = loaded.value();
        }
        // The copy map serves this one instance. CloneHierarchy isn't given the LoadContext, so
        // ids from the prefab's file are not registered here and two instances of it can't clash;
        // the copied root gets an id from the instance's own "id" key.
        CloneContext clone;
        GameObject* o = CloneHierarchy(*prefab->root(), scene_, parent, clone);
        if (j.contains("name")) {
            LoadContext::Scope at(ctx_, "name");
            o->name = ReadString(j["name"], ctx_);
        }
        Active(j, *o);
        return o;
    }

    void Active(const json& j, GameObject& o) {
        // An absent key leaves the state as created or cloned. This runs before the file's
        // components and children are added.
        if (!j.contains("active")) return;
        LoadContext::Scope at(ctx_, "active");
        if (!j["active"].is_boolean()) ctx_.Fail("true or false");
        o.SetActive(j["active"].get<bool>());
    }

    void AddId(const json& id, br::Object* target) {
        LoadContext::Scope at(ctx_, "id");
        if (!id.is_number_integer()) ctx_.Fail("an integer id");
        // Objects and components share one id space per file, so an object with id 3 rules out a
        // component with id 3. The test is needed because ReferenceTable::AddId would silently
        // replace the earlier entry.
        if (ctx_.references().HasId(id.get<int64_t>()))
            ctx_.Fail(fmt::format("an id not used before in this file ({} is)", id.get<int64_t>()));
        ctx_.references().AddId(id.get<int64_t>(), target);
    }

    void Layer(const json& j, GameObject& o) {
        LoadContext::Scope at(ctx_, "layer");
        if (j.is_number_integer()) {
            int layer = j.get<int>();
            if (layer < 0 || layer > 31) ctx_.Fail("a layer from 0 to 31");
            o.SetLayer(layer);
        } else if (j.is_string()) {
            int layer = Layers::NameToLayer(j.get<std::string>());
            if (layer < 0)
                ctx_.Fail(
                    fmt::format("a layer name (no layer is called \"{}\")", j.get<std::string>()));
            o.SetLayer(layer);
        } else {
            ctx_.Fail("a layer number or name");
        }
    }

    // Sets just the keys given, so a prefab instance that has only "position" keeps its copied
    // rotation and scale.
    void Pose(const json& j, Transform& t) {
        LoadContext::Scope at(ctx_, "transform");
        if (!j.is_object()) ctx_.Fail("an object with position, rotation and scale");
        RequireOnly(j, {"position", "rotation", "scale"}, ctx_, "a transform");
        glm::vec3 v;
        if (j.contains("position")) {
            LoadContext::Scope p(ctx_, "position");
            FieldCodec<glm::vec3>::Read(j["position"], v, ctx_);
            t.SetLocalPosition(v);
        }
        if (j.contains("rotation")) {
            LoadContext::Scope p(ctx_, "rotation");
            glm::quat q;
            FieldCodec<glm::quat>::Read(j["rotation"], q, ctx_);
            t.SetLocalRotation(q);
        }
        if (j.contains("scale")) {
            LoadContext::Scope p(ctx_, "scale");
            FieldCodec<glm::vec3>::Read(j["scale"], v, ctx_);
            t.SetLocalScale(v);
        }
    }

    const TypeInfo& ComponentType(const json& j) {
        LoadContext::Scope at(ctx_, "type");
        std::string name = ReadString(ctx_.Member(j, "type"), ctx_);
        const TypeInfo* type = TypeRegistry::Find(name);
        // A registered type without createComponent can't be added to an object, so it is refused
        // like an unknown name.
        if (!type || !type->createComponent)
            ctx_.Fail(fmt::format("the name of a component type (\"{}\" is none)", name));
        return *type;
    }

    void Components(const json& list, GameObject& o) {
        LoadContext::Scope at(ctx_, "components");
        if (!list.is_array()) ctx_.Fail("an array of components");
        for (size_t i = 0; i < list.size(); ++i) {
            LoadContext::Scope item(ctx_, i);
            const json& j = list[i];
            if (!j.is_object()) ctx_.Fail("a component: {\"type\": ..., \"fields\": {...}}");
            RequireOnly(j, {"type", "id", "enabled", "fields"}, ctx_, "a component");
            const TypeInfo& type = ComponentType(j);
            Component* c = o.AddComponent(type);
            if (j.contains("id")) AddId(j["id"], c);
            if (j.contains("enabled")) {
                LoadContext::Scope e(ctx_, "enabled");
                if (!j["enabled"].is_boolean()) ctx_.Fail("true or false");
                c->SetEnabled(j["enabled"].get<bool>());
            }
            // Read even when the file gives no fields, so the type's checks still hold it to
            // its required references.
            LoadContext::Scope f(ctx_, "fields");
            // The field functions cast the void pointer back to the component's own class, so the
            // address must come from componentAddress: a Component pointer may differ from it
            // under multiple inheritance. Values are read now, but the checks wait for
            // ResolveDeferred.
            type.fields->Read(type.componentAddress(c),
                              j.contains("fields") ? j["fields"] : EmptyObject(), ctx_, type.name);
        }
    }

    // Read touches the fields given and queues the type's checks, so they judge the copy with its
    // overrides applied. With {"Enemy": {"type": "big"}}, "type" changes and the other fields keep
    // their cloned values.
    void Overrides(const json& set, GameObject& o) {
        LoadContext::Scope at(ctx_, "set");
        if (!set.is_object()) ctx_.Fail("an object of component types to fields");
        for (auto it = set.begin(); it != set.end(); ++it) {
            LoadContext::Scope item(ctx_, it.key());
            Component* target = nullptr;
            for (auto& c : o.components())
                if (c->type().name == it.key()) {
                    target = c.get();
                    // With two components of the same type, the first one takes the overrides.
                    break;
                }
            if (!target)
                ctx_.Fail(
                    fmt::format("a component type the prefab's root has (no \"{}\")", it.key()));
            const TypeInfo& type = target->type();
            type.fields->Read(type.componentAddress(target), it.value(), ctx_, type.name);
        }
    }

    LoadContext& ctx_;
    Scene& scene_;
};

// Builds with `build` and resolves references; on any error the dormant scene is emptied, so
// nothing half-built survives.
template <class F>
Result<void> BuildAll(const std::string& file, Scene& scene, F&& build) {
    LoadContext ctx(file);
    try {
        build(ctx);
        // Inside the same try, so a reference or check that fails after all the objects exist
        // still empties the scene.
        ctx.ResolveDeferred();
        return Ok();
    } catch (const ContentError& e) {
        scene.DestroyAll();
        // The message already holds the file and pointer, put there by Fail or by a deferred
        // check.
        return Error{e.what()};
    } catch (const std::exception& e) {
        scene.DestroyAll();
        return Error{file + ": " + ctx.pointer() + ": " + e.what()};
    }
}

}  // namespace

Result<void> ObjectLoader::BuildScene(const json& doc, const std::string& file, Scene& scene) {
    return BuildAll(file, scene, [&](LoadContext& ctx) {
        if (!doc.is_object()) ctx.Fail("a scene: {\"objects\": [...]}");
        RequireOnly(doc, {"objects"}, ctx, "a scene");
        LoadContext::Scope at(ctx, "objects");
        const json& objects = ctx.Member(doc, "objects");
        if (!objects.is_array()) ctx.Fail("an array of objects");
        Builder builder(ctx, scene);
        for (size_t i = 0; i < objects.size(); ++i) {
            LoadContext::Scope item(ctx, i);
            // File order decides which of two roots with the same name FindPath tries first.
            // Adding a root after its whole subtree is built is early enough, because deferred
            // work runs after this loop.
            ctx.references().AddRoot(builder.Object(objects[i], nullptr));
        }
    });
}

Result<std::shared_ptr<Prefab>> ObjectLoader::BuildPrefab(const json& doc,
                                                          const std::string& file) {
    auto prefab = std::make_shared<Prefab>(file);
    auto built = BuildAll(file, prefab->storage(), [&](LoadContext& ctx) {
        if (!doc.is_object()) ctx.Fail("a prefab: {\"prefab\": {...}}");
        RequireOnly(doc, {"prefab"}, ctx, "a prefab");
        LoadContext::Scope at(ctx, "prefab");
        Builder builder(ctx, prefab->storage());
        GameObject* root = builder.Object(ctx.Member(doc, "prefab"), nullptr);
        ctx.references().AddRoot(root);
        // Set before the deferred work runs. If that work fails, the prefab is dropped below, so a
        // root pointer to a freed object never gets out.
        prefab->SetRoot(root);
    });
    if (!built) return Error{built.error()};
    return prefab;
}

}  // namespace br
