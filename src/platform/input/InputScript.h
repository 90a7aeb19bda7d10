#pragma once
// Scripted input for tests and for --input FILE: timed presses, moves, releases and keys, one
// to a line, in the order they happen.
//
//     # when      what      where
//     frame 2     press     270 480       pixels from the bottom left
//     frame 3     move      50% 60%       or percent of the screen's width and height
//     frame 5     release
//     at 1.5      tap       100 200       press and release (seen on two frames)
//     at 2        press     300 300 finger 1     a touch instead of the mouse
//     frame 200   key       Escape        keydown and keyup name a key's two halves
//
// "frame N" is the N-th frame after the script starts playing (1 is the first); "at S" is S
// seconds of unscaled time after it starts. Times of one kind go forward; an event waits for
// those before it, so the file's order is kept when the two kinds are mixed. '#' starts a
// comment.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/InputEvents.h"
#include "platform/util/Result.h"

namespace br {

class InputScript final {
public:
    // `name` is what error lines call the text, usually the file's path.
    static Result<InputScript> Parse(std::string_view text, const std::string& name);
    static Result<InputScript> Load(const std::filesystem::path& file);

    // The events that are due once `frames` frames and `seconds` seconds have passed since
    // the script started, in order; each is handed out once. Percent positions are turned
    // into pixels here, against the screen as it is now; a release without a position
    // happens where the pointer is.
    std::vector<std::variant<PointerEvent, KeyEvent>> TakeDue(uint64_t frames, double seconds,
                                                              glm::vec2 pointerPosition);
    bool finished() const { return next_ == steps_.size(); }
    size_t size() const { return steps_.size(); }

private:
    struct Coordinate {
        float value = 0;
        bool percent = false;
    };
    struct Step {
        bool byFrame = true;
        uint64_t frame = 0;
        double seconds = 0;
        std::variant<PointerEvent, KeyEvent> event;
        bool positioned = false;  // pointer events: x and y were given
        Coordinate x, y;
    };
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace br
