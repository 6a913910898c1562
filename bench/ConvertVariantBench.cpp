// Converting a large nested packet to traditional Chinese with ConvertVariant, against OpenCC
// converting the same texts one by one directly (the anchor).
#include <benchmark/benchmark.h>
#include <opencc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "i18n/CodeConverter.h"
#include "platform/DynamicLibrary.h"
#include "platform/SystemInfo.h"

using namespace kvt;

namespace {

// 1000 rows shaped like report data: caption, account, amount, and a nested [currency, note].
Variant LargePacket() {
    static const char* const captions[] = {"银行帐户", "币别小计", "期初余额",
                                           "本期收入", "本期支出", "期末余额"};
    static const char* const notes[] = {"转帐支付货款", "手续费", "利息收入", "汇款至分公司"};
    Variant rows = VarArrayCreate({{1, 1000}});
    // The array's lower bound is 1, so i serves as index and row number. Row 1 gets caption
    // "币别小计1", account "6222100001" and amount 1.5; row 6 wraps round to the first caption.
    for (int i = 1; i <= 1000; ++i) {
        rows[i] = VarArrayOf({Variant(std::string(captions[i % 6]) + std::to_string(i)),
                              Variant("6222" + std::to_string(100000 + i)), Variant(i * 1.5),
                              VarArrayOf({Variant("人民币"), Variant(notes[i % 4]), Variant::Null()})});
    }
    return VarArrayOf({Variant("银行存款明细表"), rows});
}

// The texts ConvertVariant hands to the library, in its order.
void CollectTexts(const Variant& v, std::vector<std::string>& texts) {
    // Walks nested arrays depth first and skips empty and null values. Each row yields five texts,
    // its amount included as a string, and the trailing null yields none; with the title that
    // makes 5001.
    if (v.IsArray()) {
        for (const Variant& item : v.Array().Items) CollectTexts(item, texts);
    } else if (!v.IsEmpty() && !v.IsNull()) {
        texts.push_back(v.AsString());
    }
}

const Variant& Packet() {
    // Built on first use and then shared, so both benchmarks work on the same data.
    static const Variant packet = LargePacket();
    return packet;
}

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        CollectTexts(Packet(), t);
        return t;
    }();
    return texts;
}

std::string OpenCCConfig() {
    const char* dir = std::getenv("KVT_OPENCC_DIR");
    // A variable set to an empty string counts as unset, which gives
    // "/usr/share/opencc/s2tw.json".
    return std::string(dir && *dir ? dir : "/usr/share/opencc") + "/s2tw.json";
}

void BM_OpenCCDirect(benchmark::State& state) {
    opencc_t cc = opencc_open(OpenCCConfig().c_str());
    // opencc_open signals failure with -1 cast to the handle type, not with null, so a null test
    // would let a bad handle through.
    if (cc == reinterpret_cast<opencc_t>(-1)) {
        state.SkipWithError("OpenCC configuration not found");
        return;
    }
    // Fetched before the loop, so that building the list is not timed.
    const std::vector<std::string>& texts = Texts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            char* converted = opencc_convert_utf8(cc, text.data(), text.size());
            benchmark::DoNotOptimize(converted);
            // The library allocates each result and has to release it itself; both costs are part
            // of the anchor's time.
            opencc_convert_utf8_free(converted);
        }
    }
    opencc_close(cc);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

// A converter that converts: a traditional-Chinese system without an installation.
std::unique_ptr<TCodeConverter> MakeConverter() {
    ::setenv("KVT_REGISTRY", "/nonexistent/kvt-bench-registry.ini", 1);
    ::setenv("KVT_SYSTEM_CODEPAGE", "950", 1);
    const char* dir = std::getenv("KVT_TRANSLATOR_DIR");
    // Without the variable, the folder is found relative to the program: for /b/bench/prog it is
    // /b/outside/translator, once the ".." is resolved.
    AddLibrarySearchPath(dir && *dir ? std::string(dir)
                                     : (std::filesystem::path(GetHostProgramFileName()).parent_path() /
                                        "../outside/translator")
                                           .lexically_normal()
                                           .string());
    // Constructed last, with the environment variables and the search path already in place.
    return std::make_unique<TCodeConverter>(nullptr);
}

void BM_ConvertVariant(benchmark::State& state) {
    std::unique_ptr<TCodeConverter> converter;
    try {
        converter = MakeConverter();
    } catch (const std::exception& e) {
        // A converter that cannot be constructed marks this benchmark as skipped instead of ending
        // the program, so the anchor can still run.
        state.SkipWithError(e.what());
        return;
    }
    const Variant& packet = Packet();
    for (auto _ : state) {
        // The result is a new Variant in each iteration, so destroying it is timed too.
        Variant converted = converter->ConvertVariant(cckGBToBig5, packet);
        benchmark::DoNotOptimize(&converted);
    }
    // Counts the same texts as the anchor, which keeps the two items-per-second figures
    // comparable.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Texts().size()));
}

BENCHMARK(BM_OpenCCDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertVariant)->Unit(benchmark::kMillisecond);

}  // namespace

// Prints ConvertVariant's time as a multiple of the anchor's after the usual table (goal: <= 1.5).
int main(int argc, char** argv) {
    // Must equal the name under which the anchor is registered.
    bench::TRatioReporter reporter("BM_OpenCCDirect");
    // Texts() builds its list on demand, so the count can be printed even when a filter left out
    // both benchmarks.
    return bench::RunWithRatios(
        argc, argv, reporter, [] { std::printf("packet: %zu texts\n", Texts().size()); },
        [&reporter] { return reporter.Ran("BM_ConvertVariant"); });
}
