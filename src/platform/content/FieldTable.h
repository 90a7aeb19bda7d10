#pragma once
// The saved fields of one component or data-asset type, declared once beside the class.
// Loading, cloning an instantiated object and the debug dump all walk this same table, so a
// field that loads is a field that copies.
//
//     FieldTable::Of<Enemy>().Inherit<Player>().Add("hp", &Enemy::hp).Add("type", &Enemy::type)
//
// A reference to another object says whether its holder can work without it. `Required`
// refuses a scene or prefab that leaves it out or sets it to null, at the field's JSON
// pointer; `Optional` lets it be absent, and the code that uses it checks it first.
//
//     .Required("finishModule", &UIManager::finishModule).Optional("rateUs", &UIManager::rateUs)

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
    // file, naming its field; a required reference is one of these checks.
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

namespace detail {
template <class T>
inline constexpr bool IsRef = false;
template <class T>
inline constexpr bool IsRef<Ref<T>> = true;
}  // namespace detail

template <class C>
class FieldTable::Builder {
public:
    template <class T>
    Builder&& Add(std::string name, T C::*member) && {
        static_assert(!detail::IsRef<T>, "a reference field is declared Required or Optional");
        AddField(std::move(name), member);
        return std::move(*this);
    }

    // A reference its holder cannot work without.
    template <class T>
    Builder&& Required(std::string name, Ref<T> C::*member) && {
        table_->checks_.push_back(FieldTable::Check{
            name, [member](const void* o) -> std::optional<std::string> {
                if (static_cast<const C*>(o)->*member) return std::nullopt;
                return "a reference to an object of this file (the field is required)";
            }});
        AddField(std::move(name), member);
        return std::move(*this);
    }

    // A reference that may be absent.
    template <class T>
    Builder&& Optional(std::string name, Ref<T> C::*member) && {
        AddField(std::move(name), member);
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
    template <class T>
    void AddField(std::string name, T C::*member) {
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
    }

    std::shared_ptr<FieldTable> table_ = std::make_shared<FieldTable>();
};

template <class C>
FieldTable::Builder<C> FieldTable::Of() {
    return Builder<C>();
}

}  // namespace br
