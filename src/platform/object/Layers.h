#pragma once
// The 32 layers an object can be on, by number and by name. The first few have the engine's
// usual names; the project names the rest in assets/project.json ("Floor" and friends).

#include <initializer_list>
#include <string>
#include <string_view>

namespace br {

class Layers final {
public:
    static int NameToLayer(std::string_view name);  // -1 when no layer has that name
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static void ResetNames();
    // The mask with the bits of every named layer set; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace br
