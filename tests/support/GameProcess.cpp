#include "support/GameProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace br {

std::filesystem::path GameProcess::Program() {
    return BR_GAME_PROGRAM;
}

GameProcess::GameProcess(std::vector<std::string> args, Options options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "br-game-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    dir_ = pattern;
    const std::string program = Program().string();
    const std::string errors = (dir_ / "stderr").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Between fork and exec only calls that are safe in the child of a threaded process.
    pid_ = ::fork();
    if (pid_ != 0) return;
    int quiet = ::open("/dev/null", O_RDWR);
    int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (quiet < 0 || err < 0) ::_exit(127);
    ::dup2(quiet, STDIN_FILENO);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (options.group != static_cast<gid_t>(-1) &&
        (::setgroups(0, nullptr) != 0 || ::setgid(options.group) != 0))
        ::_exit(126);
    if (options.user != static_cast<uid_t>(-1) && ::setuid(options.user) != 0) ::_exit(126);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

GameProcess::~GameProcess() {
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void GameProcess::Signal(int signal) {
    if (pid_ > 0 && !ended_) ::kill(pid_, signal);
}

int GameProcess::Wait(double seconds) {
    if (pid_ <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            ended_ = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ended_ = true;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

std::vector<std::string> GameProcess::errorLines() const {
    std::vector<std::string> lines;
    std::ifstream in(dir_ / "stderr");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace br
