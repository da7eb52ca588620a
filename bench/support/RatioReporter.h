#pragma once
// The one reporter of the pack's benchmarks: the console output of Google
// Benchmark, and afterwards a table of time ratios, our time / peer time, for
// the pairs named with Compare() (below 1: ours is faster).
//
// Times are per iteration and in seconds; a benchmark that runs several times
// (repetitions, or manual time) counts with its fastest run. Names are the
// function name plus "/args" where the benchmark has arguments.
#include <benchmark/benchmark.h>

#include <cstdio>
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

    // Seconds per iteration of a benchmark; negative when it did not run.
    double Seconds(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? -1.0 : it->second;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations <= 0) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            const double s = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            auto it = seconds_.find(name);
            if (it == seconds_.end() || s < it->second) seconds_[name] = s;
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
            std::printf("  %-60s %8.3f   (%.3g us / %.3g us)\n", p.label.c_str(), a / b, a * 1e6, b * 1e6);
        }
        std::fflush(stdout);
    }

private:
    struct Pair {
        std::string ours, peer, label;
    };
    std::string title_;
    std::vector<Pair> pairs_;
    std::map<std::string, double> seconds_;
};

// Runs the benchmarks of the program with the reporter; the usual main's steps.
inline int RunBenchmarks(int argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace qw_bench
