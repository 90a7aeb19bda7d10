#pragma once
// The game grows screen by screen: a call into a piece that does not exist yet goes through
// here, so it shows in the log instead of vanishing. The line names the call; the caller
// carries on as if the piece had nothing to do.

#include <string_view>

namespace br {

void NotYetBuilt(std::string_view call);

}  // namespace br
