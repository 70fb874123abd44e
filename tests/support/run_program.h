#pragma once
// Runs the real kelvarix program for end-to-end tests: a fresh working
// directory, scripted standard input, captured output and exit status.
#include <map>
#include <string>
#include <vector>

namespace kelvarix::testing {

struct RunResult {
    std::string out;
    std::string err;
    int status = -1;      // exit status, or -1 when killed by a signal
    int signal = 0;       // the signal that ended it, 0 if none
    bool timedOut = false;
    long peakKiB = 0;     // the program's peak resident memory
};

// A temporary working directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

// Runs `program args...` in `dir` with `input` on standard input. Extra
// environment variables are added to (or replace) the inherited ones.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& dir, const std::string& input, double timeoutSeconds = 60,
                     const std::map<std::string, std::string>& env = {});

// The kelvarix binary under test.
RunResult runKelvarix(const TempDir& dir, const std::string& input,
                      const std::vector<std::string>& args = {});

// conf.dat for lat 49, lon 20, night 12, light scheme.
extern const char* const kDefaultConf;

}  // namespace kelvarix::testing
