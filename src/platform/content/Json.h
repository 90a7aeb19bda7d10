#pragma once
// Parsing of content text, with the position of a syntax error in the error line.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/util/Result.h"

namespace br {

inline Result<nlohmann::json> ParseJson(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for any type (an out-of-range error).
        return Error{file + ": /: valid JSON (" + e.what() + ")"};
    }
}

}  // namespace br
