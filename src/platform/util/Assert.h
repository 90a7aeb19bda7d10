#pragma once
// BR_ASSERT guards against a programmer's mistake: a state that cannot happen when the code is
// right. Debug builds and tests abort with the message; release builds log it and let the
// caller return safely, so a player never loses a session to it.
//
// BR_REQUIRE guards what the code cannot go on without, where there is nothing safe to return
// (an accessor of the running engine or of an installed service, the value of a failed
// Result). In every build a broken requirement ends the program with one clear line, since
// going on would read through a null.

#include <string_view>

namespace br {
[[noreturn]] void AssertFailed(const char* expr, std::string_view what, const char* file, int line);
void AssertLogged(const char* expr, std::string_view what, const char* file, int line);
[[noreturn]] void RequireFailed(const char* expr, std::string_view what, const char* file,
                                int line);
}  // namespace br

#ifdef BR_ASSERTS_LOG_ONLY
#define BR_ASSERT(cond, what) \
    ((cond) ? true : (::br::AssertLogged(#cond, (what), __FILE__, __LINE__), false))
#else
#define BR_ASSERT(cond, what) \
    ((cond) ? true : (::br::AssertFailed(#cond, (what), __FILE__, __LINE__), false))
#endif

#define BR_REQUIRE(cond, what)                 \
    (__builtin_expect(bool(cond), 1) ? void(0) \
                                     : ::br::RequireFailed(#cond, (what), __FILE__, __LINE__))
