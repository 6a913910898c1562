// Filing report jobs through the in-process application server, against inserting the same
// encoded packets into a bare SQLite table with the same durability settings (WAL, full sync,
// one immediate transaction per packet). Both wait for the same commit to reach the disk; the
// breakdown benchmarks show what the server adds on top: packet checks and encoding, and a job
// row with more columns, an index and a sequence to maintain.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "outside/appserver/JobPacket.h"
#include "outside/appserver/JobStore.h"
#include "outside/appserver/ReportCounterServer.h"
#include "outside/storage/SqliteEngine.h"
#include "platform/VariantCodec.h"

using namespace kvt;

namespace {

// A one-off bank-account report job as the report form packs it.
Variant JobPacket() {
    TDateTime now = EncodeDateTime(2026, 12, 18, 9, 30, 0, 0);
    Variant env = VarArrayCreate({{1, 14}});
    env[1] = "BNKR07";
    env[2] = 14;
    env[3] = 6;
    env[4] = "01";
    env[5] = "DS001";
    env[6] = "BENCH";
    env[7] = Variant::FromDate(now);
    env[8] = "BNKR07S.Class1";
    env[9] = "R";
    env[10] = 0;
    env[11] = Variant::FromDate(now);
    env[12] =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"DS001\" Name=\"王建国\" Type=\"1\" "
        "Msg=\"YNY\"/></Root>";
    env[13] = 3;
    env[14] = "";
    const char* captions[][2] = {{"选择信息日期", "sp01"},    {"选择银行编号", "sp02"},
                                 {"选择币种", "ed03"},        {"不同银行自动分页", "chk04"},
                                 {"打印本期无异动", "chk05"}, {"相同币别合计", "chk06"}};
    Variant caps = VarArrayCreate({{1, 6}});
    for (int i = 1; i <= 6; ++i) caps[i] = VarArrayOf({captions[i - 1][0], captions[i - 1][1]});
    Variant values = VarArrayCreate({{1, 6}});
    values[1] = VarArrayOf({"\x04", "20261101", "20261130"});
    values[2] = VarArrayOf({"\x05", "1001", "1003", "1004", "1005", "1007"});
    values[3] = "CNY";
    values[4] = "Y";
    values[5] = "N";
    values[6] = "Y";
    return VarArrayOf({env, caps, values});
}

const Variant& Packet() {
    static const Variant packet = JobPacket();
    return packet;
}

struct TBenchFolder {
    std::string Path;
    TBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvt-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
        Path = pattern;
    }
    ~TBenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

TBenchFolder& Folder() {
    static TBenchFolder folder;
    return folder;
}

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Anchor: the encoded packet into a bare table, raw SQLite calls, a prepared statement reused.
void BM_BareSqliteInsert(benchmark::State& state) {
    const std::string bytes = EncodeVariant(Packet());
    sqlite3* db = nullptr;
    std::string file = Folder().Path + "/bare.db";
    Check(sqlite3_open(file.c_str(), &db), db, "open");
    sqlite3_busy_timeout(db, 10000);
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                       "CREATE TABLE IF NOT EXISTS JOBS (ID INTEGER PRIMARY KEY, PACKET BLOB NOT NULL)",
                       nullptr, nullptr, nullptr),
          db, "setup");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO JOBS (PACKET) VALUES (?)", -1, &insert, nullptr), db,
          "prepare");
    for (auto _ : state) {
        Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
        sqlite3_bind_blob(insert, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        Check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// The whole path of a job: late-bound Request, packet checks, encoding, the job row in its transaction.
void BM_AppServerRequest(benchmark::State& state) {
    auto server = std::make_shared<TReportCounterServer>(std::make_shared<TSqliteEngine>(Folder().Path));
    IDispatchPtr obj = server;
    std::vector<Variant> args{Packet()};
    obj->Invoke("Request", TInvokeKind::Method, args);  // creates and seeds the company database
    for (auto _ : state) {
        Variant job = obj->Invoke("Request", TInvokeKind::Method, args);
        if (job.TextRef() == "ERROR") {
            state.SkipWithError(server->LastError().c_str());
            break;
        }
    }
}

// Breakdown: the job store alone (no dispatch, no packet checks).
void BM_JobStoreSubmit(benchmark::State& state) {
    TSqliteEngine engine(Folder().Path);
    TCompanyDatabase db(engine, "BENCH");
    TJobStore jobs(db);
    std::string error;
    TJobHeader header = *ReadJobPacket(Packet(), error);
    for (auto _ : state) benchmark::DoNotOptimize(jobs.Submit(header, Packet(), "", false));
}

// Breakdown: what happens before the database is touched.
void BM_CheckAndEncode(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto header = ReadJobPacket(Packet(), error);
        std::string bytes = EncodeVariant(Packet());
        benchmark::DoNotOptimize(header);
        benchmark::DoNotOptimize(bytes.data());
    }
}

BENCHMARK(BM_BareSqliteInsert)->UseRealTime();
BENCHMARK(BM_AppServerRequest)->UseRealTime();
BENCHMARK(BM_JobStoreSubmit)->UseRealTime();
BENCHMARK(BM_CheckAndEncode)->UseRealTime();

// Prints each benchmark's wall and processor time as multiples of the bare insert's after the
// usual table. Wall time is the goal's measure (a commit waits for the disk); processor time shows
// what the server itself adds.
class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark: a commit's wait for the disk varies a lot.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                FTimes[run.run_name.str()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        const auto anchor = FTimes.find("BM_BareSqliteInsert/real_time");
        if (anchor == FTimes.end() || anchor->second.first <= 0 || anchor->second.second <= 0) return;
        std::printf("packet: %zu bytes encoded\n", EncodeVariant(Packet()).size());
        for (const auto& [name, time] : FTimes)
            if (name != anchor->first)
                std::printf("%s / BM_BareSqliteInsert: wall %.2f, cpu %.2f%s\n", name.c_str(),
                            time.first / anchor->second.first, time.second / anchor->second.second,
                            name.rfind("BM_AppServerRequest", 0) == 0 ? "  (goal: wall at most 3)" : "");
    }

  private:
    std::map<std::string, std::pair<double, double>> FTimes;  // wall, cpu
};

}  // namespace

int main(int argc, char** argv) {
    // A commit's wait for the disk drifts with whatever else the machine does, so by default the
    // repetitions of all benchmarks are interleaved and their medians compared.
    std::vector<char*> args(argv, argv + argc);
    bool ownRepetitions = false;
    for (int i = 1; i < argc; ++i)
        ownRepetitions = ownRepetitions || std::strstr(argv[i], "repetitions") != nullptr;
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char minTime[] = "--benchmark_min_time=0.3";
    if (!ownRepetitions) args.insert(args.begin() + 1, {repetitions, interleave, aggregates, minTime});
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
