/*
 * Converts between layer numbers, layer names and bit masks, using one table of 32 names shared by
 * the whole program. Names() fills in the initial names on first use, so every access goes through
 * it.
 */
#include "platform/object/Layers.h"

#include <array>

#include "platform/util/Assert.h"

namespace br {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names;
    static bool initialised = false;
    if (!initialised) {
        initialised = true;
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& names = Names();
    // Unnamed layers are skipped, so an empty name gives -1 instead of the first free slot. If two
    // layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (!names[size_t(i)].empty() && names[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // The result is a reference, so the empty answer for a number out of range must outlive the
    // call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[size_t(layer)] : none;
}

void Layers::SetName(int layer, std::string name) {
    if (!BR_ASSERT(layer >= 0 && layer < 32, "layers are 0 to 31")) return;
    Names()[size_t(layer)] = std::move(name);
}

void Layers::ResetNames() {
    auto& names = Names();
    // Together with slot 3 below, these are the slots that Names() leaves empty at first.
    for (int i = 6; i < 32; ++i)
        names[size_t(i)].clear();
    names[3].clear();
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int layer = NameToLayer(n);
        // The check also prevents a shift by -1. Names on layers 0 and 5 give 1 | 32 = 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace br
