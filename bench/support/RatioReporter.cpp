/*
 * Records CPU times by benchmark name while the console table prints, then divides them by the
 * anchor's time once all runs are finished.
 */
#include "bench/support/RatioReporter.h"

#include <cstdio>
#include <utility>

namespace kvt::bench {

TRatioReporter::TRatioReporter(std::string anchor, int digits)
    : FAnchor(std::move(anchor)), FDigits(digits) {}

void TRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    // Aggregates such as the mean are skipped. Repetitions share a name, so the last one's time
    // remains.
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
            FTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
}

void TRatioReporter::PrintRatios(const std::function<void()>& describe) const {
    const auto anchor = FTimes.find(FAnchor);
    // Also keeps a zero time from becoming the divisor below.
    if (anchor == FTimes.end() || anchor->second <= 0) return;
    describe();
    for (const auto& [name, time] : FTimes)
        if (name != FAnchor)
            std::printf("%s / %s = %.*f\n", name.c_str(), FAnchor.c_str(), FDigits, time / anchor->second);
}

int RunWithRatios(int argc, char** argv, TRatioReporter& reporter, const std::function<void()>& describe,
                  const std::function<bool()>& print) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is unknown and ends the
    // program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!print || print()) reporter.PrintRatios(describe);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kvt::bench
