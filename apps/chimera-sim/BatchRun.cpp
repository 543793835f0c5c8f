/*
 * Splits a batch of attempts over forked worker processes and adds up what they send back. Run
 * opens a pipe per worker and forks it into Work, which plays its share of the attempt numbers and
 * writes fixed-size records. The parent polls the pipes, cuts the bytes back into records and
 * files the outcomes by attempt number, then prints the sums once all have arrived. A worker ends
 * by closing its pipe and is then reaped; a bad exit, a torn record or an unexpected number fails
 * the whole batch.
 */
#include "apps/chimera-sim/BatchRun.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

using Outcome = PlayRun::Outcome;

// What a worker sends back: one record per attempt played, then one with its memory.
struct Record {
    enum Kind : std::int32_t { Attempt, Memory };
    std::int32_t kind = Attempt;
    /// The attempt's place in the batch (level by level, seed by seed).
    std::int32_t index = 0;
    Outcome outcome;
    /// Resident kB after the worker's first attempt and after its last.
    std::int64_t startKb = 0;
    std::int64_t endKb = 0;
};
// Records cross the pipe as raw bytes and are rebuilt with memcpy, which needs a trivially
// copyable type; a std::string added to Outcome would stop the build here.
static_assert(std::is_trivially_copyable_v<Record>);

// The parent's side of one child: fd is -1 once closed and pid is -1 once reaped, so Stop can tell
// what is left to clean up.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending; // bytes of a record not yet whole
};

// The resident memory of this process, from /proc/self/status; 0 where there is none.
std::int64_t ResidentKb() {
    std::ifstream status("/proc/self/status");
    // The number is read from just past the six characters of the label, and strtoll stops at the
    // unit: "VmRSS:  5120 kB" gives 5120.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
    return 0;
}

// A write may take fewer bytes than asked, so the loop goes on from where the last one stopped;
// false means the pipe failed.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The quotient picks the level and the remainder the seed: with firstLevel 3, runs 10 and seed 5,
// index 27 is level 5 with seed 12.
PlayRun::Options AttemptOptions(const BatchRun::Options& batch, int index) {
    PlayRun::Options play;
    play.level = batch.firstLevel + index / batch.runs;
    play.seed = batch.seed + static_cast<std::uint32_t>(index % batch.runs);
    play.policy = batch.policy;
    play.resources = batch.resources;
    play.maxSeconds = batch.maxSeconds;
    return play;
}

// A worker's life: attempts index, index + jobs ... one after another, each outcome sent as it ends.
[[noreturn]] void Work(const BatchRun::Options& batch, int first, int jobs, int attempts, int fd) {
    std::ostream discard(nullptr);
    Record memory;
    memory.kind = Record::Memory;
    bool sent = true;
    // With 3 jobs, worker 1 plays attempts 1, 4, 7 and so on, so no two workers share a number.
    for (int i = first; i < attempts && sent; i += jobs) {
        PlayRun::Options play = AttemptOptions(batch, i);
        std::ostringstream why;
        std::optional<Outcome> outcome = PlayRun::Play(play, discard, why);
        if (!outcome) {
            std::cerr << "\nbatch: level " << play.level << " seed " << play.seed << ": " << why.str() << std::flush;
            std::exit(1);
        }
        Record record;
        record.index = i;
        record.outcome = *outcome;
        sent = WriteAll(fd, &record, sizeof record);
        // Read after the first attempt, so that what it loaded is already in the start figure and
        // the end figure shows the growth since.
        if (i == first) memory.startKb = ResidentKb();
    }
    memory.endKb = ResidentKb();
    sent = sent && WriteAll(fd, &memory, sizeof memory);
    ::close(fd);
    std::exit(sent ? 0 : 1);
}

void Stop(std::vector<Worker>& workers) {
    for (Worker& w : workers) {
        if (w.fd >= 0) ::close(w.fd);
        w.fd = -1;
        // The test matters: kill with pid -1 would signal every process this user may signal.
        if (w.pid > 0) {
            ::kill(w.pid, SIGKILL);
            ::waitpid(w.pid, nullptr, 0);
        }
        w.pid = -1;
    }
}

// Whether the worker ended well; it is reaped either way.
bool Reap(Worker& w) {
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(w.pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    // Forgets the number at once, since the system may give it to another process that a later
    // Stop would then kill.
    w.pid = -1;
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Sums {
    int attempts = 0;
    int wins = 0;
    double time = 0.0;
    double taps = 0.0;
    double cuts = 0.0;
    double fightTime = 0.0;

    void Add(const Outcome& o) {
        ++attempts;
        wins += o.result == Outcome::Result::Success ? 1 : 0;
        time += o.time;
        taps += o.taps;
        cuts += o.cuts;
        fightTime += o.fightTime;
    }
    std::string Line() const {
        char line[256];
        // Keeps an empty batch from dividing by zero. Attempts without a fight add 0 to fightTime
        // yet still count here, so fights of 6 s and none average 3.
        double n = std::max(attempts, 1);
        std::snprintf(line, sizeof line, "wins %d/%d mean-time %.2f mean-taps %.1f cuts %.2f fight-time %.2f", wins,
                      attempts, time / n, taps / n, cuts / n, fightTime / n);
        return line;
    }
};

} // namespace

bool BatchRun::Run(const Options& options, std::ostream& out, std::ostream& errors) {
    const int attempts = (options.lastLevel - options.firstLevel + 1) * options.runs;
    // No more workers than attempts: 8 jobs for 3 attempts become 3. The inner max keeps the upper
    // bound from falling below 1, which std::clamp requires.
    const int jobs = std::clamp(options.jobs, 1, std::max(attempts, 1));
    const auto started = std::chrono::steady_clock::now();

    // The workers start with nothing left to write of ours.
    out.flush();
    errors.flush();
    // Bytes still buffered at the fork would be copied into the children and written again when
    // they exit.
    std::fflush(nullptr);
    std::vector<Worker> workers;
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            errors << "batch: cannot open a pipe to a worker: " << std::strerror(errno) << "\n";
            Stop(workers);
            return false;
        }
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the workers started before it; closing them
            // leaves the parent as their reader.
            for (Worker& other : workers) ::close(other.fd);
            Work(options, w, jobs, attempts, fds[1]);
        }
        ::close(fds[1]);
        // The parent's write end is closed before this test: were it left open, read would never
        // report the end of this worker's pipe.
        if (pid < 0) {
            errors << "batch: cannot start a worker: " << std::strerror(errno) << "\n";
            ::close(fds[0]);
            Stop(workers);
            return false;
        }
        workers.push_back({pid, fds[0], {}});
    }

    std::vector<std::optional<Outcome>> outcomes(static_cast<size_t>(attempts));
    int received = 0;
    std::int64_t startKb = 0, endKb = 0;
    bool failed = false;
    for (;;) {
        std::vector<pollfd> polled;
        std::vector<Worker*> of;
        for (Worker& w : workers)
            if (w.fd >= 0) {
                polled.push_back({w.fd, POLLIN, 0});
                of.push_back(&w);
            }
        if (polled.empty() || failed) break;
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            errors << "\nbatch: cannot wait for the workers: " << std::strerror(errno) << "\n";
            failed = true;
            break;
        }
        for (size_t k = 0; k < polled.size(); ++k) {
            // Any event counts, not just POLLIN: a hang-up has to reach read as well, or the loop
            // would spin on a closed pipe.
            if (!polled[k].revents) continue;
            Worker& w = *of[k];
            char buffer[4096];
            ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                // Reap comes first so that the worker is waited for in either case; leftover bytes
                // mean it stopped in the middle of a record.
                if (!Reap(w) || !w.pending.empty()) failed = true;
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            // A read can end anywhere in a record. If a record took 100 bytes, 250 pending bytes
            // would yield two and leave 50 for the next read.
            while (w.pending.size() >= sizeof(Record)) {
                Record r;
                std::memcpy(&r, w.pending.data(), sizeof r);
                w.pending.erase(0, sizeof r);
                if (r.kind == Record::Memory) {
                    startKb = std::max(startKb, r.startKb);
                    endKb = std::max(endKb, r.endKb);
                } else if (r.index >= 0 && r.index < attempts && !outcomes[static_cast<size_t>(r.index)]) {
                    outcomes[static_cast<size_t>(r.index)] = r.outcome;
                    errors << "\rbatch: " << ++received << "/" << attempts << " attempts" << std::flush;
                } else {
                    failed = true;
                }
            }
        }
    }
    // Repeated numbers are refused above, so received equal to attempts means that every slot of
    // outcomes is filled, as the sums below need.
    if (failed || received != attempts) {
        Stop(workers);
        errors << (received > 0 ? "\n" : "") << "batch: stopped after " << received << " of " << attempts
               << " attempts: a worker failed\n";
        return false;
    }
    errors << "\n";

    Sums total;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        Sums sums;
        for (int r = 0; r < options.runs; ++r) {
            // The inverse of AttemptOptions. Adding in attempt order, not arrival order, also
            // keeps the floating-point sums the same for any number of jobs.
            const Outcome& o = *outcomes[static_cast<size_t>((level - options.firstLevel) * options.runs + r)];
            sums.Add(o);
            total.Add(o);
        }
        out << "level " << level << " " << sums.Line() << "\n";
    }
    out << "total " << total.Line() << "\n";
    out << "memory start " << startKb << " end " << endKb << "\n";
    out.flush();

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char speed[256];
    std::snprintf(speed, sizeof speed,
                  "batch: %d attempts in %.1f s on %d job(s): %.1f attempts/s, %.0f game seconds per wall second "
                  "per job\n",
                  attempts, wall, jobs, attempts / wall, total.time / wall / jobs);
    errors << speed;
    return true;
}
