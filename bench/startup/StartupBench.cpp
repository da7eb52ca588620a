// From the start of a program to its first painted frame, and its peak memory: the
// demo (startup_demo) against a bare Qt program with the same window (startup_bare),
// both started offscreen, in turns. Prints the time ratio (reporter) and the ratios
// of the medians of peak memory and page faults.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "RatioReporter.h"

// Measures each program start by launching it as a child process that holds the write end of a
// pipe and reports its first frame by writing one byte. startOnce times the span from spawn to
// that byte, then reaps the child to get its memory and fault figures. BM_Start hands the time to
// the benchmark library and stores the whole result in runs(), keyed by program name. main reads
// that map only after RunBenchmarks has returned, so the memory medians cover the starts of all
// repetitions.
extern char** environ;

namespace {

// A negative seconds value marks a failed start; startOnce sets the fields only after the frame
// byte has arrived and the child has been reaped.
struct Run {
    double seconds = -1;
    long maxRssKiB = 0;
    long faults = 0;
};

std::string programDir() {
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, static_cast<std::size_t>(n));
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Starts the program, waits (at most 30 s) for its first-frame byte and for its end.
Run startOnce(const std::string& program, std::string& error) {
    Run run;
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return run;
    }
    // Only the read end is closed on exec. The write end must survive it, because the child gets
    // that descriptor by number through the environment.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string s = *e;
        // Inherited copies are dropped so that each name occurs once, with the value added below.
        if (s.rfind("QT_QPA_PLATFORM=", 0) == 0 || s.rfind("QW_FIRST_FRAME_FD=", 0) == 0) continue;
        env.push_back(s);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("QW_FIRST_FRAME_FD=" + std::to_string(fds[1]));
    std::vector<char*> envp;
    // These pointers refer into the strings of env, so env must not change from here until the
    // spawn.
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    const double t0 = now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data());
    // With the parent's write end closed, a child that exits without writing causes end-of-file
    // and a failed read at once, not a wait for the full timeout.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        error = "cannot start " + program;
        return run;
    }
    pollfd p{fds[0], POLLIN, 0};
    char byte = 0;
    const bool got = poll(&p, 1, 30000) == 1 && read(fds[0], &byte, 1) == 1;
    const double t1 = now();
    close(fds[0]);
    // A child that is still running without a frame has to be killed first, or wait4 could block
    // forever.
    if (!got) kill(pid, SIGKILL);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    if (!got) {
        error = program + " painted no frame";
        return run;
    }
    run.seconds = t1 - t0;
    run.maxRssKiB = ru.ru_maxrss;
    // Both counts cover the child's whole life, including its shutdown after the first frame,
    // while the time stops at t1.
    run.faults = ru.ru_minflt + ru.ru_majflt;
    return run;
}

std::map<std::string, std::vector<Run>>& runs() {
    static std::map<std::string, std::vector<Run>> r;
    return r;
}

// With 3 iterations and the default 5 repetitions, a program collects 15 entries in runs(). The
// two counters show just the latest start; the medians come from main.
void BM_Start(benchmark::State& state, const char* program) {
    const std::string path = programDir() + "/" + program;
    for (auto _ : state) {
        std::string error;
        const Run r = startOnce(path, error);
        if (r.seconds < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(r.seconds);
        runs()[program].push_back(r);
    }
    // The lookup creates an empty entry if no start succeeded, so back() needs this check.
    if (!runs()[program].empty()) {
        state.counters["peak_MiB"] = static_cast<double>(runs()[program].back().maxRssKiB) / 1024.0;
        state.counters["faults"] = static_cast<double>(runs()[program].back().faults);
    }
}

void BM_Demo_FirstFrame(benchmark::State& state) { BM_Start(state, "startup_demo"); }
void BM_BareQt_FirstFrame(benchmark::State& state) { BM_Start(state, "startup_bare"); }

// Manual time makes the library use the value from SetIterationTime, which leaves out pipe setup
// and the child's exit.
BENCHMARK(BM_Demo_FirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQt_FirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

template <typename F>
double median(const std::vector<Run>& v, F f) {
    // Sorts a copy of the extracted values, so the stored order stays. An even count averages the
    // middle two: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
    std::vector<double> x;
    for (const Run& r : v) x.push_back(f(r));
    if (x.empty()) return -1;
    std::sort(x.begin(), x.end());
    const std::size_t n = x.size();
    return n % 2 == 1 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    qw_bench::RatioReporter rep;
    rep.Compare("BM_Demo_FirstFrame", "BM_BareQt_FirstFrame", "first frame: demo / bare Qt program");
    const int rc = qw_bench::RunBenchmarks(argc, argv, rep);
    const auto& demo = runs()["startup_demo"];
    const auto& bare = runs()["startup_bare"];
    // A command-line filter or failed starts can leave one side empty, and then no ratio can be
    // formed.
    if (!demo.empty() && !bare.empty()) {
        const double dm = median(demo, [](const Run& r) { return r.maxRssKiB / 1024.0; });
        const double bm = median(bare, [](const Run& r) { return r.maxRssKiB / 1024.0; });
        const double df = median(demo, [](const Run& r) { return static_cast<double>(r.faults); });
        const double bf = median(bare, [](const Run& r) { return static_cast<double>(r.faults); });
        std::printf("\nMemory (medians of %zu / %zu starts)\n", demo.size(), bare.size());
        std::printf("  %-60s %8.3f   (%.1f MiB / %.1f MiB)\n", "peak memory: demo / bare Qt program", dm / bm, dm, bm);
        std::printf("  %-60s %8.3f   (%.0f / %.0f)\n", "page faults: demo / bare Qt program", df / bf, df, bf);
    }
    return rc;
}
