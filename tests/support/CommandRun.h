#pragma once
// A command run through the shell to its end, as the app tests run chimera and chimera-sim.
#include <string>
#include <vector>

namespace testing_support {

/// Where a run command's standard error goes.
enum class ErrorStream {
    Inherited, // to the test's own standard error
    Discarded, // to /dev/null
    Captured,  // into CommandRun::err
    Merged,    // into CommandRun::out, interleaved with standard output
};

/// What a command left when it ended: how it ended and what it printed.
struct CommandRun {
    int code = -1;   // the exit code, -1 when a signal ended it
    int signal = 0;  // the signal that ended it, 0 when it exited
    std::string out; // standard output (and standard error when Merged)
    std::string err; // standard error when Captured, else empty
};

/// Runs `command` through /bin/sh, waits for its end and collects its output, standard error as `errors` says.
CommandRun RunCommand(const std::string& command, ErrorStream errors = ErrorStream::Inherited);

/// The words of one line of a command's output, split at white space.
std::vector<std::string> Words(const std::string& line);

} // namespace testing_support
