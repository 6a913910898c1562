#pragma once
// The usual console table, then every other benchmark's processor time as a multiple of an
// anchor measured in the same run.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kvt::bench {

class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    // digits: decimals of the printed ratios.
    explicit TRatioReporter(std::string anchor, int digits = 2);

    void ReportRuns(const std::vector<Run>& runs) override;
    bool Ran(const std::string& name) const { return FTimes.count(name) != 0; }
    // Nothing without a usable anchor; otherwise the workload line describe prints, then the ratios.
    void PrintRatios(const std::function<void()>& describe) const;

  private:
    std::string FAnchor;
    int FDigits;
    std::map<std::string, double> FTimes;
};

// Runs the benchmarks the command line selects with reporter, then prints the ratios unless
// print says no; the exit code for main.
int RunWithRatios(int argc, char** argv, TRatioReporter& reporter, const std::function<void()>& describe,
                  const std::function<bool()>& print = {});

}  // namespace kvt::bench
