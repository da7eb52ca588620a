#pragma once
// The one reporter of the pack's benchmarks: the console output of Google
// Benchmark, and afterwards a table of time ratios, our time / peer time, for
// the pairs named with Compare() (below 1: ours is faster).
//
// Times are per iteration and in seconds; a benchmark counts with the median of
// its runs. RunBenchmarks runs every benchmark several times, the repetitions of
// all benchmarks interleaved in random order, so that both sides of a pair see
// the same machine (load, clock, caches) and one lucky run decides nothing.
// Names are the function name plus "/args" where the benchmark has arguments.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qw_bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string title = "Ratios (our time / peer time; below 1 means ours is faster)")
        : title_(std::move(title)) {}

    // One row of the table.
    void Compare(const std::string& ours, const std::string& peer, const std::string& label = {}) {
        pairs_.push_back({ours, peer, label.empty() ? ours + " / " + peer : label});
    }

    // Seconds per iteration of a benchmark, the median of its runs; negative when it
    // did not run.
    double Seconds(const std::string& name) const {
        auto it = seconds_.find(name);
        if (it == seconds_.end() || it->second.empty()) return -1.0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    // How many runs the median of that benchmark was taken over.
    std::size_t Runs(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? 0 : it->second.size();
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations <= 0) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            const double s = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            seconds_[name].push_back(s);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        PrintRatios();
    }

    // The table (Finalize prints it; call it yourself when you run without this reporter's Finalize).
    void PrintRatios() const {
        if (pairs_.empty()) return;
        std::printf("\n%s\n", title_.c_str());
        for (const Pair& p : pairs_) {
            const double a = Seconds(p.ours), b = Seconds(p.peer);
            if (a < 0 || b <= 0) continue;
            std::printf("  %-60s %8.3f   (%.3g us / %.3g us, medians of %zu / %zu runs)\n", p.label.c_str(), a / b,
                        a * 1e6, b * 1e6, Runs(p.ours), Runs(p.peer));
        }
        std::fflush(stdout);
    }

private:
    struct Pair {
        std::string ours, peer, label;
    };
    std::string title_;
    std::vector<Pair> pairs_;
    std::map<std::string, std::vector<double>> seconds_;
};

// Repetitions of each benchmark unless the command line sets its own.
constexpr int kDefaultRepetitions = 5;

// Runs the benchmarks of the program with the reporter; the usual main's steps, with
// interleaved repetitions unless the command line chooses otherwise.
inline int RunBenchmarks(int argc, char** argv, RatioReporter& reporter) {
    static std::string repetitions = "--benchmark_repetitions=" + std::to_string(kDefaultRepetitions);
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool hasRepetitions = false, hasInterleave = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) hasRepetitions = true;
        if (std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0) hasInterleave = true;
    }
    std::vector<char*> args(argv, argv + argc);
    if (!hasRepetitions) args.push_back(repetitions.data());
    if (!hasInterleave) args.push_back(interleave.data());
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace qw_bench
