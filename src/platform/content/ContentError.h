#pragma once
// Content that breaks its rules is refused at load with one line: the file, the JSON pointer
// of the offending value, and what was expected there. Loaders throw this inside a load and
// turn it into a Result at the load's edge; it never crosses a frame.

#include <stdexcept>
#include <string>

namespace br {

class ContentError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace br
