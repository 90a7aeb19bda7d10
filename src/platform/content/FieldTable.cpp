/*
 * Walks the field list of one type to load, dump or clone an object it sees only as a void
 * pointer, while each field's stored functions do the typed work. Read applies the JSON members,
 * then queues the type's checks on the LoadContext, to run at ResolveDeferred.
 */
#include "platform/content/FieldTable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"

namespace br {

const FieldTable::Field* FieldTable::Find(std::string_view name) const {
    for (const Field& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

void FieldTable::Read(void* object, const json& values, LoadContext& ctx,
                      std::string_view typeName) const {
    if (!values.is_object()) ctx.Fail(fmt::format("an object of {} fields", typeName));
    for (auto it = values.begin(); it != values.end(); ++it) {
        LoadContext::Scope at(ctx, it.key());
        const Field* f = Find(it.key());
        if (!f) ctx.Fail(fmt::format("a field of {} (it has no field \"{}\")", typeName, it.key()));
        f->read(object, it.value(), ctx);
    }
    // After the file's references resolve, so a rule may look at what a reference names.
    for (const Check& check : checks_) {
        LoadContext::Scope at(ctx, check.field);
        // The scope is gone by the time the check runs, so file and pointer are put into a string
        // now. The object and this table are held by address and must outlive ResolveDeferred.
        ctx.Defer([object, &check, where = ctx.file() + ": " + ctx.pointer()] {
            if (auto expected = check.expect(object)) throw ContentError(where + ": " + *expected);
        });
    }
}

void FieldTable::Write(const void* object, json& out) const {
    out = json::object();
    for (const Field& f : fields_)
        f.write(object, out[f.name]);
}

json FieldTable::Write(const void* object) const {
    json out;
    Write(object, out);
    return out;
}

void FieldTable::Copy(const void* from, void* to, CloneContext& ctx) const {
    for (const Field& f : fields_)
        f.copy(from, to, ctx);
}

}  // namespace br
