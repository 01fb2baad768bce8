#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.hpp"

namespace synth {

struct SoundDef {
    std::string file;  // under assets/Sounds/
    double seconds;
    bool looping;
    std::function<void(Buffer&)> render;
};

std::vector<SoundDef> effects();  // every short sound
std::vector<SoundDef> music();    // the two loops and the two intros

}  // namespace synth
