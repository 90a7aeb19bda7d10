#pragma once
// The game's sounds by the names it plays them under.

#include <string>
#include <vector>

#include "Synth.h"

namespace synth {

struct Sound {
    std::string name;  // the file is assets/sounds/<name>.wav
    Signal signal;
    bool loops = false;  // starts where it ends, so it repeats without a seam
};

std::vector<Sound> Effects();
std::vector<Sound> Music();

}  // namespace synth
