#include "support/ContentTypes.h"

#include "platform/object/Register.h"

namespace br {

// The table is built on the first call and kept in a function-local static, so later calls return
// the same object and the reference stays valid until the program exits.
const FieldTable& Wave::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Wave>().Add("count", &Wave::count).Add("delay", &Wave::delay);
    return *table;
}

BR_REGISTER_ASSET(Tuning, .fields = FieldTable::Of<Tuning>()
                                        .Add("speed", &Tuning::speed)
                                        .Add("levels", &Tuning::levels)
                                        .Add("names", &Tuning::names)
                                        .Add("slowdown", &Tuning::slowdown))

BR_REGISTER_COMPONENT(Holder, .fields = FieldTable::Of<Holder>()
                                            .Add("hp", &Holder::hp)
                                            .Add("scale", &Holder::scale)
                                            .Add("label", &Holder::label)
                                            .Add("flag", &Holder::flag)
                                            .Add("offset", &Holder::offset)
                                            .Add("tint", &Holder::tint)
                                            .Add("mood", &Holder::mood)
                                            .Add("targets", &Holder::targets)
                                            .Add("prices", &Holder::prices)
                                            .Optional("partner", &Holder::partner)
                                            .Optional("anchor", &Holder::anchor)
                                            .Add("waves", &Holder::waves)
                                            .Add("tuning", &Holder::tuning)
                                            .Add("spawn", &Holder::spawn))

BR_REGISTER_COMPONENT(
    Door,
    .fields = FieldTable::Of<Door>().Required("hinge", &Door::hinge).Optional("bell", &Door::bell))

}  // namespace br
