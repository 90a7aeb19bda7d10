#pragma once
// BR_ASSERT guards against a programmer's mistake: a state that cannot happen when the code is
// right. Debug builds and tests abort with the message; release builds log it and let the
// caller return safely, so a player never loses a session to it.

#include <string_view>

namespace br {
[[noreturn]] void AssertFailed(const char* expr, std::string_view what, const char* file, int line);
void AssertLogged(const char* expr, std::string_view what, const char* file, int line);
}  // namespace br

#ifdef BR_ASSERTS_LOG_ONLY
#define BR_ASSERT(cond, what) \
    ((cond) ? true : (::br::AssertLogged(#cond, (what), __FILE__, __LINE__), false))
#else
#define BR_ASSERT(cond, what) \
    ((cond) ? true : (::br::AssertFailed(#cond, (what), __FILE__, __LINE__), false))
#endif
