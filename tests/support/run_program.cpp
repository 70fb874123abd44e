/*
 * Runs a program as a child process in a given directory, with a fixed text as its input, and
 * gathers its output, error text, exit status and peak memory. A test writes its files into a
 * temporary directory, runs the program there and then reads what it left behind. One poll loop in
 * the parent serves all three pipes at once, so that a child busy writing and a parent busy
 * feeding it cannot block each other. The child is reaped only after the loop ends, by closed
 * outputs or by the deadline.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kelvarix::testing {

const char* const kDefaultConf =
    "49.0                latitude\n"
    "20.0                longitude\n"
    "300                 elevation\n"
    "12                  night length, hours\n"
    "0                   light scheme\n";

TempDir::TempDir() {
    // mkdtemp replaces the X characters in place and creates the directory under a name not yet
    // taken, so the string must be writable and concurrent tests do not meet.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvarix-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The overload with an error code does not throw for a failed removal, which in a destructor
    // would end the whole test program.
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    std::ofstream f(file(name), std::ios::binary);
    f << content;
}

// A missing file reads as an empty string; exists tells the two apart.
std::string TempDir::read(const std::string& name) const {
    std::ifstream f(file(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& dir, const std::string& input, double timeoutSeconds,
                     const std::map<std::string, std::string>& env) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // The child must also drop its copy of the input's write end, or it would never see the
        // end of its own input.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        if (chdir(dir.c_str()) != 0) _exit(127);
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. _exit leaves out the exit handlers and buffered output
        // copied from the test process.
        _exit(127);
    }
    close(inPipe[0]);
    // While the parent held a write end, reading would never report the end of the output and the
    // loop would run until the deadline.
    close(outPipe[1]);
    close(errPipe[1]);
    // A program may exit without reading all its input; the write then returns an error instead of
    // killing the tests.
    signal(SIGPIPE, SIG_IGN);
    fcntl(inPipe[1], F_SETFL, O_NONBLOCK);

    RunResult result;
    std::size_t written = 0;
    int inFd = inPipe[1];
    if (input.empty()) { close(inFd); inFd = -1; }
    bool outOpen = true, errOpen = true;
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    char buffer[65536];
    while (outOpen || errOpen) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {outPipe[0], POLLIN, 0};
        if (errOpen) fds[n++] = {errPipe[0], POLLIN, 0};
        if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
        // Waits at most a second at a time, then the deadline is checked again.
        if (poll(fds, n, static_cast<int>(std::min<long long>(left, 1000))) < 0) continue;
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == inFd) {
                ssize_t w = ::write(inFd, input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                // Closing the pipe after the last byte is what the program sees as end of input.
                if (w < 0 || written == input.size()) { close(inFd); inFd = -1; }
                continue;
            }
            ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
            if (r <= 0) {
                if (fds[i].fd == outPipe[0]) outOpen = false; else errOpen = false;
            } else {
                (fds[i].fd == outPipe[0] ? result.out : result.err).append(buffer, static_cast<std::size_t>(r));
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the memory of this child alone, not the maximum over all earlier ones.
    wait4(pid, &status, 0, &usage);
    result.peakKiB = usage.ru_maxrss;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

RunResult runKelvarix(const TempDir& dir, const std::string& input,
                      const std::vector<std::string>& args) {
    return runProgram(KELVARIX_BINARY, args, dir.path(), input);
}

}  // namespace kelvarix::testing
