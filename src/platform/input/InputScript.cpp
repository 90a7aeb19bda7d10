/*
 * Parses timed input lines into a list of steps, then hands the steps out as their moments arrive.
 * Parse cuts each line into words and lets a LineReader consume them. Any mistake is thrown as a
 * string saying what was expected, caught in the line loop and returned with the name and line
 * number. TakeDue walks the finished list with next_, which only moves forward, so a script plays
 * once.
 */
#include "platform/input/InputScript.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/app/Screen.h"

namespace br {
namespace {

// Carriage returns count as blanks because the file is read in binary mode and may have Windows
// line ends. The words are views into the text, which must outlive them, and none is empty.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be used up, so "12px" fails. A minus sign fails for unsigned types. For
// floating-point types from_chars accepts "inf" and "nan", which is why callers also test
// isfinite.
template <class T>
bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads one line's words; throws the "what was expected" part of the error.
class LineReader {
public:
    explicit LineReader(std::vector<std::string_view> words) : words_(std::move(words)) {}

    bool done() const { return at_ == words_.size(); }
    // Running out of words is reported with the caller's own description of what should have come
    // next.
    std::string_view Next(const char* expected) {
        if (done()) throw std::string(expected);
        return words_[at_++];
    }
    // Moves on only when the word matches, so an optional word can be tried without losing it.
    bool Accept(std::string_view word) {
        if (done() || words_[at_] != word) return false;
        ++at_;
        return true;
    }
    // Tells "release 10 20" from "release finger 1" without consuming anything. Reading the first
    // character is fine because Words yields no empty words.
    bool PeekNumberLike() const {
        if (done()) return false;
        char c = words_[at_][0];
        return (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

private:
    std::vector<std::string_view> words_;
    size_t at_ = 0;
};

}  // namespace

Result<InputScript> InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

Result<InputScript> InputScript::Parse(std::string_view text, const std::string& name) {
    InputScript script;
    constexpr const char* kPosition = "a position: X Y in pixels, or X% Y% of the screen";
    // "50%" is stored as 0.5 with the percent flag set, and "270" as plain 270. The screen size is
    // not applied here, as it may differ by the time the step plays.
    auto coordinate = [&](LineReader& r) {
        std::string_view word = r.Next(kPosition);
        Coordinate c;
        if (word.ends_with('%')) {
            c.percent = true;
            word.remove_suffix(1);
        }
        if (!ParseNumber(word, c.value) || !std::isfinite(c.value)) throw std::string(kPosition);
        if (c.percent) c.value /= 100.0f;
        return c;
    };

    // Frames and seconds are tracked separately, because the two cannot be compared. Equal times
    // are allowed: after "frame 5" another "frame 5" passes, but "frame 4" fails.
    uint64_t lastFrame = 0;
    double lastSeconds = 0;
    int lastFrameLine = 0, lastTimeLine = 0;  // 0: no event of that kind yet
    int lineNumber = 0;
    size_t start = 0;
    // The comparison includes the end so that a last line without a newline is still read. For
    // "a\nb", start goes 0, 2, 4 and the loop ends, as 4 is past the size of 3.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so error messages match the file's
        // own numbering.
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto words = Words(line);
        if (words.empty()) continue;

        LineReader r(std::move(words));
        Step step;
        try {
            // When.
            std::string_view when = r.Next("a time");
            if (when == "frame") {
                if (!ParseNumber(r.Next("a frame number"), step.frame) || step.frame == 0)
                    throw std::string("a frame number from 1 on (1 is the script's first frame)");
                if (lastFrameLine && step.frame < lastFrame)
                    throw "a frame from " + std::to_string(lastFrame) +
                        " on: times go forward (line " + std::to_string(lastFrameLine) + ")";
            } else if (when == "at") {
                step.byFrame = false;
                if (!ParseNumber(r.Next("a number of seconds"), step.seconds) ||
                    !std::isfinite(step.seconds) || step.seconds < 0)
                    throw std::string("a number of seconds from 0 on");
                if (lastTimeLine && step.seconds < lastSeconds)
                    throw "a time from " + fmt::format("{}", lastSeconds) +
                        " s on: times go forward (line " + std::to_string(lastTimeLine) + ")";
            } else {
                throw fmt::format("a time: \"frame N\" or \"at SECONDS\", not {:?}", when);
            }

            // What, and where.
            std::string_view what = r.Next("an action after the time");
            // Only a release may leave out its position; `positioned` then stays false and TakeDue
            // fills in the place. Without "finger" the event counts as coming from the mouse.
            auto pointer = [&](PointerEvent::Kind kind, bool positionOptional) {
                PointerEvent e;
                e.kind = kind;
                if (!positionOptional || r.PeekNumberLike()) {
                    step.x = coordinate(r);
                    step.y = coordinate(r);
                    step.positioned = true;
                }
                if (r.Accept("finger")) {
                    if (!ParseNumber(r.Next("a finger number"), e.finger) || e.finger < 0)
                        throw std::string("a finger number from 0 on");
                    e.touch = true;
                }
                step.event = e;
            };
            auto key = [&](bool down) {
                step.event = KeyEvent{std::string(r.Next("the name of a key")), down};
            };
            if (what == "press") {
                pointer(PointerEvent::Kind::Down, false);
            } else if (what == "move") {
                pointer(PointerEvent::Kind::Move, false);
            } else if (what == "release") {
                pointer(PointerEvent::Kind::Up, true);
            } else if (what == "tap") {
                pointer(PointerEvent::Kind::Down, false);
            } else if (what == "key" || what == "keydown") {
                key(true);
            } else if (what == "keyup") {
                key(false);
            } else {
                throw fmt::format(
                    "an action (press, move, release, tap, key, keydown, keyup), not {:?}", what);
            }
            if (!r.done())
                throw std::string("the end of the line after the event: one event to a line");

            script.steps_.push_back(step);
            // A tap and a key are both halves at the same moment.
            if (what == "tap" || what == "key") {
                // The copy keeps the time, position and finger of the first half and flips only
                // its direction. "tap 100 200" thus becomes a Down and an Up at the same point,
                // and adds two to size().
                Step second = step;
                if (auto* p = std::get_if<PointerEvent>(&second.event))
                    p->kind = PointerEvent::Kind::Up;
                else
                    std::get<KeyEvent>(second.event).down = false;
                script.steps_.push_back(second);
            }
        } catch (const std::string& expected) {
            // The first bad line ends the parse, and the steps read so far are discarded.
            return Error{name + ":" + std::to_string(lineNumber) + ": " + expected};
        }
        if (step.byFrame) {
            lastFrame = step.frame;
            lastFrameLine = lineNumber;
        } else {
            lastSeconds = step.seconds;
            lastTimeLine = lineNumber;
        }
    }
    return script;
}

// Stops at the first step that is not ready, even if later ones are. With "at 2" followed by
// "frame 3", both come out together once two seconds have passed, provided frame 3 has been
// reached.
std::vector<std::variant<PointerEvent, KeyEvent>> InputScript::TakeDue(uint64_t frames,
                                                                       double seconds,
                                                                       glm::vec2 pointerPosition) {
    std::vector<std::variant<PointerEvent, KeyEvent>> due;
    // A hair of slack, so "at 0.5" fires on the frame that lands on 0.5 s despite rounding.
    constexpr double kSlack = 1e-9;
    while (next_ < steps_.size()) {
        Step& s = steps_[next_];
        // The frame test is "at least" and not "equal", so a step held up behind an earlier one
        // still fires late.
        bool ready = s.byFrame ? frames >= s.frame : seconds + kSlack >= s.seconds;
        if (!ready) break;
        if (auto* p = std::get_if<PointerEvent>(&s.event)) {
            p->position = pointerPosition;
            if (s.positioned) {
                // 50% on a screen 1080 pixels wide gives 0.5 * 1080 = 540.
                p->position.x = s.x.percent ? s.x.value * float(Screen::width) : s.x.value;
                p->position.y = s.y.percent ? s.y.value * float(Screen::height) : s.y.value;
            }
            // Carries the position on within the batch. If "press 270 480" and a bare "release"
            // fall due in the same call, the release lands on (270, 480) and not on the position
            // passed in.
            pointerPosition = p->position;
        }
        due.push_back(s.event);
        ++next_;
    }
    return due;
}

}  // namespace br
