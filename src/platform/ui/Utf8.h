#pragma once
// UTF-8 to code points and back, for text shown and typed. Broken sequences read as U+FFFD, the
// replacement character, one per bad byte, so a damaged name still shows where it is damaged.

#include <string>
#include <string_view>

namespace br {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace br
