#pragma once
// The descriptors this process holds open on a file, read from /proc/self/fd: tests of what a
// child process would inherit.

#include <filesystem>
#include <string>
#include <vector>

namespace br {

inline std::vector<int> DescriptorsOpenOn(const std::filesystem::path& file) {
    std::vector<int> found;
    std::error_code ec;
    const auto target = std::filesystem::weakly_canonical(file, ec);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code link;
        if (std::filesystem::read_symlink(entry.path(), link) == target)
            found.push_back(std::stoi(entry.path().filename().string()));
    }
    return found;
}

}  // namespace br
