#pragma once
// The rule a stage's generated tracks keep: each was laid (br_track_lay writes what the track
// laid into the stage file), and every object it laid sits where a slot of the track lays it,
// at the slot's distance along the track's spline plus its offset, turned to the spline's
// heading there, as one of the slot's candidates. An object moved, turned or swapped after
// laying, or a curve edited without laying again, is named:
//   Override/Stage 6: track "Winding Track" object "Winding Track/Floor Stone" sits off its
//   spline at (3.20, 0.00, 14.00): no slot lays it there

#include <string>
#include <vector>

#include "Fight.h"

namespace stagecheck {

class TrackRules {
public:
    TrackRules(std::string label, br::GameObject& stage, std::vector<std::string>& lines);

    void Run();

private:
    template <class... A>
    void Fail(fmt::format_string<A...> f, A&&... args) {
        lines_.push_back(label_ + ": " + fmt::format(f, std::forward<A>(args)...));
    }
    std::string Name(const br::Transform* t) const { return PathBelow(&root_, t); }

    std::string label_;
    const br::Transform& root_;
    std::vector<std::string>& lines_;
};

}  // namespace stagecheck
