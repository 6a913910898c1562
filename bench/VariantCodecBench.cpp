// Encoding and decoding a job packet, against a plain copy of the same encoded bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/support/RatioReporter.h"
#include "platform/VariantCodec.h"

using namespace kvt;

namespace {

// Shaped like a recurring report job: environment, 30 [caption, name] pairs, 30 values (ranges,
// lists, nested arrays), the periodic information and the date rules.
Variant JobPacket() {
    // Bounds are inclusive, so the slots are 1 to 14 and the lines below fill them all, mixing
    // text, integers and dates so that one array carries several value types.
    Variant env = VarArrayCreate({{1, 14}});
    env[1] = Variant("BNKR07");
    env[2] = Variant(14);
    env[3] = Variant(30);
    env[4] = Variant("01");
    env[5] = Variant("ADMIN");
    env[6] = Variant("KVTDB");
    // The fraction is the time of day: .6125 of 24 hours is 14:42, and the .25 in slot 11 is
    // 06:00.
    env[7] = Variant::FromDate(45292.6125);
    env[8] = Variant("BNKR07S.Class1");
    env[9] = Variant("r");
    env[10] = Variant(2);
    env[11] = Variant::FromDate(45293.25);
    env[12] = Variant(
        "<Recipients><User Id=\"ADMIN\" Name=\"系统管理员\" Mail=\"admin@example.com\"/>"
        "<User Id=\"U001\" Name=\"张三\" Mail=\"zhang@example.com\"/></Recipients>");
    env[13] = Variant(7);
    env[14] = Variant("");

    static const char* const captions[] = {"日期范围",   "银行帐号",       "币别",
                                           "每银行换页", "列印无异动帐户", "币别小计"};
    Variant caps = VarArrayCreate({{1, 30}});
    Variant values = VarArrayCreate({{1, 30}});
    for (int i = 1; i <= 30; ++i) {
        // The index wraps over the six captions while the appended number keeps them distinct: i =
        // 1 takes captions[1], i = 6 takes captions[0], and i = 7 takes captions[1] again, now
        // ending in 7.
        caps[i] = VarArrayOf({Variant(std::string(captions[i % 6]) + std::to_string(i)),
                              Variant("spCondition" + std::to_string(i))});
        // Thirty values over five cases give six of each shape, so no single shape dominates the
        // timing.
        switch (i % 5) {
            case 0:
                values[i] = VarArrayOf({Variant("20240101"), Variant("20241231")});
                break;
            case 1: {
                Variant list = VarArrayCreate({{1, 8}});
                // Numbers of different lists never overlap: i = 1 gives 6222100011 to 6222100018,
                // and the next list, at i = 6, starts at 6222100061.
                for (int k = 1; k <= 8; ++k) list[k] = Variant("6222" + std::to_string(100000 + i * 10 + k));
                values[i] = VarArrayOf({Variant(2), list});
                break;
            }
            case 2:
                // In this case i is 2, 7, 12, 17, 22 or 27, so the value alternates between true
                // and false.
                values[i] = Variant(i % 2 == 0);
                break;
            case 3:
                values[i] = VarArrayOf({Variant::FromAnsi("NTD"), Variant(1.0), Variant::Null()});
                break;
            default:
                values[i] = Variant("人民币");
                break;
        }
    }
    const Variant periodic = VarArrayOf({Variant("Y"), Variant("08:30"),
                                         VarArrayOf({Variant("M"), Variant(1), Variant(15), Variant(0)}),
                                         VarArrayOf({Variant(1), Variant("20240101"), Variant("20251231")})});
    // Slot 0 holds the number of rules and slots 1 to 4 the rules themselves, so the loop's upper
    // bound and this count must change together.
    Variant rules = VarArrayCreate({{0, 4}});
    rules[0] = Variant(4);
    // The rules point at conditions 5, 10, 15 and 20, which case 0 above made date ranges. The
    // literal is split before "01" because a hex escape takes in all hex digits that follow it;
    // joined, \x03 and 01 would become one escape.
    for (int r = 1; r <= 4; ++r)
        rules[r] = Variant("1\x03spCondition" + std::to_string(r * 5) +
                           "\x03M\x03-1\x03"
                           "01\x03" +
                           std::to_string(r * 5));
    return VarArrayOf({env, caps, values, periodic, rules});
}

// Counts the value itself plus, for an array, its items recursively: a [caption, name] pair counts
// 3, and [2, list of 8] counts 1 + 1 + 9 = 11.
std::size_t ValueCount(const Variant& v) {
    std::size_t n = 1;
    if (v.IsArray())
        for (const Variant& item : v.Array().Items) n += ValueCount(item);
    return n;
}

// Built on the first call and shared afterwards, so the benchmarks work on the same tree; they
// fetch it before their loops to keep its construction out of the timing.
const Variant& Packet() {
    static const Variant packet = JobPacket();
    return packet;
}

// Also gives the byte count behind the throughput of copy, encode and decode, which makes those
// figures comparable.
const std::string& Encoded() {
    static const std::string bytes = EncodeVariant(Packet());
    return bytes;
}

void BM_Copy(benchmark::State& state) {
    const std::string& bytes = Encoded();
    for (auto _ : state) {
        // A new string per iteration puts an allocation and a zero fill into the anchor besides
        // the memcpy.
        std::string copy(bytes.size(), '\0');
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler assume the copied bytes are read; without it the memcpy could be
        // dropped as a dead store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Encode(benchmark::State& state) {
    const Variant& packet = Packet();
    for (auto _ : state) {
        std::string bytes = EncodeVariant(packet);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Stands after the loop, so an encoding triggered by this call is not timed.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Encoded().size()));
}

void BM_Decode(benchmark::State& state) {
    const std::string& bytes = Encoded();
    for (auto _ : state) {
        // The tree is destroyed at the end of the iteration, so its release is part of the
        // measured time, as it is in BM_DeepCopy.
        Variant v = DecodeVariant(bytes);
        benchmark::DoNotOptimize(&v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Not the anchor: building the same tree by a deep copy shows what decoding pays for allocation alone.
void BM_DeepCopy(benchmark::State& state) {
    const Variant& packet = Packet();
    for (auto _ : state) {
        Variant v = packet;
        benchmark::DoNotOptimize(&v);
    }
}

// The registered name is the function's name, and main passes the same text as the anchor;
// renaming one without the other stops the ratios.
BENCHMARK(BM_Copy);
BENCHMARK(BM_DeepCopy);
BENCHMARK(BM_Encode);
BENCHMARK(BM_Decode);

}  // namespace

// Prints each benchmark's time as a multiple of the copy anchor's after the usual table.
int main(int argc, char** argv) {
    // A command-line filter that leaves out BM_Copy suppresses the packet line as well as the
    // ratios. The 1 asks for one decimal.
    bench::TRatioReporter reporter("BM_Copy", 1);
    return bench::RunWithRatios(argc, argv, reporter, [] {
        std::printf("packet: %zu bytes, %zu values\n", Encoded().size(), ValueCount(Packet()));
    });
}
