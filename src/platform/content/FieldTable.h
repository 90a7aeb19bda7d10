#pragma once
// The saved fields of one component or data-asset type, declared once beside the class.
// Loading, cloning an instantiated object and the debug dump all walk this same table, so a
// field that loads is a field that copies.
//
//     FieldTable::Of<Enemy>().Inherit<Player>().Add("hp", &Enemy::hp).Add("type", &Enemy::type)

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/LoadContext.h"

namespace br {

class FieldTable {
public:
    struct Field {
        std::string name;
        std::function<void(void* object, const json& value, LoadContext& ctx)> read;
        std::function<void(const void* object, json& out)> write;
        std::function<void(const void* from, void* to, CloneContext& ctx)> copy;
    };
    // A rule of the authored data that a single field's type cannot say ("a league has at least
    // one stage"): it returns what was expected, or nothing when the value is fine.
    struct Check {
        std::string field;
        std::function<std::optional<std::string>(const void* object)> expect;
    };

    template <class C>
    class Builder;
    template <class C>
    static Builder<C> Of();

    const std::vector<Field>& fields() const { return fields_; }
    const Field* Find(std::string_view name) const;

    // Reads the members of a JSON object into `object`; a member that names no field is
    // refused. Fields the file leaves out keep their defaults. The checks run on the whole
    // object once the file's references are resolved, and the first that fails refuses the
    // file, naming its field.
    void Read(void* object, const json& values, LoadContext& ctx, std::string_view typeName) const;
    // Every field into a JSON object, for the debug dump. The first form is for the codecs;
    // the second for callers that hold the JSON library.
    void Write(const void* object, json& out) const;
    json Write(const void* object) const;
    void Copy(const void* from, void* to, CloneContext& ctx) const;

private:
    std::vector<Field> fields_;
    std::vector<Check> checks_;
};

}  // namespace br

#include "platform/content/FieldCodec.h"

namespace br {

template <class C>
class FieldTable::Builder {
public:
    template <class T>
    Builder&& Add(std::string name, T C::*member) && {
        table_->fields_.push_back(
            Field{std::move(name),
                  [member](void* o, const json& v, LoadContext& ctx) {
                      FieldCodec<T>::Read(v, static_cast<C*>(o)->*member, ctx);
                  },
                  [member](const void* o, json& out) {
                      FieldCodec<T>::Write(static_cast<const C*>(o)->*member, out);
                  },
                  [member](const void* from, void* to, CloneContext& ctx) {
                      FieldCodec<T>::Copy(static_cast<const C*>(from)->*member,
                                          static_cast<C*>(to)->*member, ctx);
                  }});
        return std::move(*this);
    }

    // Takes the fields of a base class, which must have registered its own table.
    template <class B>
    Builder&& Inherit() && {
        static_assert(std::is_base_of_v<B, C>);
        const FieldTable& base = *B::StaticType().fields;
        for (const Field& f : base.fields_) {
            table_->fields_.push_back(
                Field{f.name,
                      [f](void* o, const json& v, LoadContext& ctx) {
                          f.read(static_cast<B*>(static_cast<C*>(o)), v, ctx);
                      },
                      [f](const void* o, json& out) {
                          f.write(static_cast<const B*>(static_cast<const C*>(o)), out);
                      },
                      [f](const void* from, void* to, CloneContext& ctx) {
                          f.copy(static_cast<const B*>(static_cast<const C*>(from)),
                                 static_cast<B*>(static_cast<C*>(to)), ctx);
                      }});
        }
        for (const FieldTable::Check& c : base.checks_)
            table_->checks_.push_back(FieldTable::Check{
                c.field, [c](const void* o) {
                    return c.expect(static_cast<const B*>(static_cast<const C*>(o)));
                }});
        return std::move(*this);
    }

    // `expect(object)` returns what `field` should have held, or nothing when it is fine.
    template <class F>
    Builder&& Check(std::string field, F expect) && {
        table_->checks_.push_back(FieldTable::Check{
            std::move(field), [expect](const void* o) -> std::optional<std::string> {
                return expect(*static_cast<const C*>(o));
            }});
        return std::move(*this);
    }

    operator std::shared_ptr<const FieldTable>() && { return std::move(table_); }

private:
    std::shared_ptr<FieldTable> table_ = std::make_shared<FieldTable>();
};

template <class C>
FieldTable::Builder<C> FieldTable::Of() {
    return Builder<C>();
}

}  // namespace br
