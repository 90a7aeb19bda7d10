#include "support/KilledGame.h"

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace br {

namespace {

constexpr size_t kLargestRead = 1 << 16;

// The lines one stream has printed, offered to the caller as they appear. A log line may reach
// the stream as its text and then its line break, so a line still open is offered when its
// text arrives and not again when it closes.
class LineStream {
public:
    // Adds what one write holds; true when it completes or opens the chosen line.
    bool Add(std::string_view text, const std::function<bool(std::string_view)>& stopAt,
             std::vector<std::string>& lines) {
        open_ += text;
        size_t start = 0;
        for (size_t end = open_.find('\n'); end != std::string::npos;
             end = open_.find('\n', start)) {
            const std::string line = open_.substr(start, end - start);
            const bool offered = offeredOpen_ == line.size() && line.size() > 0;
            offeredOpen_ = 0;
            start = end + 1;
            if (!offered && stopAt(line)) return true;
            lines.push_back(line);
        }
        open_.erase(0, start);
        if (!open_.empty() && offeredOpen_ != open_.size()) {
            offeredOpen_ = open_.size();
            if (stopAt(open_)) return true;
        }
        return false;
    }

private:
    std::string open_;
    size_t offeredOpen_ = 0;  // the length of the open line when it was offered
};

// What the stopped child is about to write to its standard output or error, if anything.
bool PendingWrite(pid_t child, int& stream, std::string& text) {
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) return false;
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY || info.entry.nr != SYS_write) return false;
    stream = int(info.entry.args[0]);
    if (stream != STDOUT_FILENO && stream != STDERR_FILENO) return false;
    text.resize(std::min<size_t>(info.entry.args[2], kLargestRead));
    iovec local{text.data(), text.size()};
    iovec remote{reinterpret_cast<void*>(info.entry.args[1]), text.size()};
    const ssize_t read = process_vm_readv(child, &local, 1, &remote, 1, 0);
    text.resize(read > 0 ? size_t(read) : 0);
    return true;
}

std::string Ending(int status) {
    if (WIFEXITED(status)) return fmt::format("it ended with exit status {}", WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return fmt::format("it died of signal {}", WTERMSIG(status));
    return "it stopped being traced";
}

}  // namespace

std::filesystem::path GameProgram() {
    return BR_GAME_PROGRAM;
}

KilledGame RunGameUntilLine(const std::vector<std::string>& arguments,
                            const std::function<bool(std::string_view)>& stopAt) {
    return RunProgramUntilLine(GameProgram(), arguments, stopAt);
}

KilledGame RunProgramUntilLine(const std::filesystem::path& path,
                               const std::vector<std::string>& arguments,
                               const std::function<bool(std::string_view)>& stopAt) {
    KilledGame run;
    const std::string program = path.string();
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // LeakSanitizer stops the world with ptrace at exit, which a traced program cannot: a
    // sanitizer build of the game would end with status 1 for that alone.
    std::vector<std::string> environment;
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        if (entry.starts_with("ASAN_OPTIONS=")) sanitizer = std::string(entry) + ":detect_leaks=0";
        // A test program started as a child runs the one case it names, whatever shard of the
        // suite its parent runs.
        else if (!entry.starts_with("GTEST_TOTAL_SHARDS=") &&
                 !entry.starts_with("GTEST_SHARD_INDEX="))
            environment.emplace_back(entry);
    }
    environment.push_back(sanitizer);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        run.ending = "fork failed";
        return run;
    }
    if (child == 0) {
        // Only what is safe between fork and exec: what it prints is read from its calls.
        const int quiet = open("/dev/null", O_RDWR);
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            dup2(quiet, stream);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }

    int status = 0;
    // The first stop is the start of the program.
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        run.ending = "it did not start: " + Ending(status);
        return run;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    std::map<int, LineStream> streams;
    int deliver = 0;
    while (true) {
        ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(intptr_t(deliver)));
        deliver = 0;
        if (waitpid(child, &status, 0) != child) {
            run.ending = "it was lost while traced";
            return run;
        }
        if (!WIFSTOPPED(status)) {
            run.ending = Ending(status);
            return run;
        }
        const int signal = WSTOPSIG(status);
        if (signal != (SIGTRAP | 0x80)) {
            // A signal for the game itself goes on to it.
            if (signal != SIGTRAP) deliver = signal;
            continue;
        }
        int stream = 0;
        std::string text;
        if (!PendingWrite(child, stream, text)) continue;
        if (streams[stream].Add(text, stopAt, run.lines)) break;
    }
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) == child && !WIFSIGNALED(status) && !WIFEXITED(status)) {
    }
    run.killed = true;
    return run;
}

}  // namespace br
