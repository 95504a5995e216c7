#pragma once
// The targets a benchmark program checks: each repetition records its figure, and the program's
// main prints one line per target after the benchmarks, with the min / median / max of the
// repetitions and whether the median meets the target:
//
//   target PhysicsStep engine/raw <= 1.15: min 1.02 median 1.04 max 1.05  met
//
// Figures are ratios or counts measured within one run, so a busy machine shifts both sides alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Target {
    double limit = 0;
    bool atMost = true;  ///< the figure must stay at or below the limit (else at or above)
    std::vector<double> figures;
};

inline std::map<std::string, Target>& targets() {
    static std::map<std::string, Target> all;
    return all;
}

/// Records one repetition's figure for the target `name`: at most `limit` (or at least, `atMost` false).
inline void record(const std::string& name, double figure, double limit, bool atMost = true) {
    Target& t = targets()[name];
    t.limit = limit;
    t.atMost = atMost;
    t.figures.push_back(figure);
}

inline int printTargets() {
    int missed = 0;
    for (auto& [name, t] : targets()) {
        std::vector<double> f = t.figures;
        std::sort(f.begin(), f.end());
        double median = f[f.size() / 2];
        bool met = t.atMost ? median <= t.limit : median >= t.limit;
        missed += met ? 0 : 1;
        std::printf("target %s %s %g: min %.3g median %.3g max %.3g  %s\n", name.c_str(), t.atMost ? "<=" : ">=",
                    t.limit, f.front(), median, f.back(), met ? "met" : "NOT MET");
    }
    return missed;
}

}  // namespace bench

/// The main of a benchmark program with targets. It exits 0 whatever the figures: a benchmark
/// reports, the tests judge.
#define TT_BENCHMARK_MAIN()                                  \
    int main(int argc, char** argv) {                        \
        benchmark::Initialize(&argc, argv);                  \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                 \
        benchmark::Shutdown();                               \
        bench::printTargets();                               \
        return 0;                                            \
    }
