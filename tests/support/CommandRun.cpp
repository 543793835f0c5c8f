/*
 * Runs a shell command by adding a redirection for standard error to its text, reading the pipe
 * until end of file, and turning the wait status into an exit code or a signal number. Captured
 * errors travel through a file named after this process, so captured runs in one process must
 * follow one another.
 */
#include "tests/support/CommandRun.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

#include "tests/support/TempFile.h"

namespace testing_support {

CommandRun RunCommand(const std::string& command, ErrorStream errors) {
    const std::filesystem::path errFile = Temp("command-stderr");
    std::string line = command;
    switch (errors) {
    case ErrorStream::Inherited:
        break;
    case ErrorStream::Discarded:
        line += " 2>/dev/null";
        break;
    case ErrorStream::Captured:
        line += " 2>" + errFile.string();
        break;
    case ErrorStream::Merged:
        line += " 2>&1";
        break;
    }
    CommandRun run;
    // A failed start returns the defaults, code -1 with signal 0.
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // The shell reports a child killed by a signal as 128 + the signal.
    if (WIFEXITED(status) && WEXITSTATUS(status) > 128) run.signal = WEXITSTATUS(status) - 128;
    else if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    else if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    // This waits for pclose, since the file is complete only once the command has ended.
    if (errors == ErrorStream::Captured) {
        run.err = Read(errFile);
        std::filesystem::remove(errFile);
    }
    return run;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

} // namespace testing_support
