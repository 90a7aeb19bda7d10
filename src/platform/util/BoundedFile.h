#pragma once
// An append-only file of text kept to a bounded size, for the log and the analytics lines. A
// write that would take the file past its bound first moves it to "<file>.1", replacing the
// one there, and starts the file afresh: the disk holds the latest lines and one previous
// file, never more than about twice the bound. The descriptor is close-on-exec, so the
// programs the game starts (the browser's xdg-open) do not inherit it.
//
// Errors come back in the system's words, with the file's name; the owner decides what they
// mean (the log cannot log its own failures).

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/util/Result.h"

namespace br {

class BoundedFile final {
public:
    BoundedFile(std::filesystem::path file, std::uintmax_t maxBytes);
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    // Opens the file to append to it, creating it when missing.
    Result<void> Open();
    void Close();
    bool isOpen() const { return fd_ >= 0; }

    // Writes `text` whole, after moving the file aside when `text` would take it past the
    // bound. A text larger than the bound alone is still written whole, into a fresh file.
    Result<void> Append(std::string_view text);

    const std::filesystem::path& path() const { return file_; }
    // Where the previous file goes: "<file>.1".
    static std::filesystem::path PreviousFile(const std::filesystem::path& file);

private:
    Result<void> MoveAside();
    Error Failure(std::string_view what, int error) const;

    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;  // of the open file, as this writer left it
};

}  // namespace br
