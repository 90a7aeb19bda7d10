/*
 * Appends text through one descriptor and counts its bytes in size_, so the bound is checked
 * without asking the system each time. Open must succeed before Append, which goes through
 * MoveAside and Open again when the text would not fit.
 */
#include "platform/util/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace br {

BoundedFile::BoundedFile(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

BoundedFile::~BoundedFile() {
    Close();
}

std::filesystem::path BoundedFile::PreviousFile(const std::filesystem::path& file) {
    return std::filesystem::path(file.string() + ".1");
}

Result<void> BoundedFile::Open() {
    Close();
    int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Failure("cannot be opened", errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // close may change errno, so the reason fstat failed is kept first.
        const int error = errno;
        ::close(fd);
        return Failure("cannot be opened", error);
    }
    fd_ = fd;
    // Bytes already in the file count towards the bound.
    size_ = static_cast<std::uintmax_t>(info.st_size);
    return Ok();
}

void BoundedFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

Result<void> BoundedFile::Append(std::string_view text) {
    if (fd_ < 0) return Error{file_.string() + ": not open"};
    // With a bound of 100 and 90 bytes held, 10 more stay here and 11 move the file aside; an
    // empty file is not moved.
    if (size_ > 0 && size_ + text.size() > maxBytes_)
        if (auto moved = MoveAside(); !moved) return moved;
    while (!text.empty()) {
        ssize_t written = ::write(fd_, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Failure("cannot be written", errno);
        text.remove_prefix(static_cast<size_t>(written));
        size_ += static_cast<std::uintmax_t>(written);
    }
    return Ok();
}

// The rename replaces the previous file in one step, so a reader sees the old one or the new.
Result<void> BoundedFile::MoveAside() {
    const std::filesystem::path previous = PreviousFile(file_);
    if (std::rename(file_.c_str(), previous.c_str()) != 0)
        return Failure(fmt::format("cannot be moved to {}", previous.string()), errno);
    // The open descriptor still refers to the renamed file; Open closes it and creates a new one
    // at file_.
    return Open();
}

Error BoundedFile::Failure(std::string_view what, int error) const {
    return Error{fmt::format("{} {}: {}", file_.string(), what, std::strerror(error))};
}

}  // namespace br
