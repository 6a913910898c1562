// Adding 10,000 lookup rows one by one to a selection panel's list with sorting, duplicate
// removal and column auto-size on, against adding the same rows to a plain report list view.
// The rules should cost at most five times the plain adds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/SelectPnl.h"
#include "controls/ZelListView.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/ListView.h"

namespace {

constexpr int kRows = 10000;

// Account-like codes in scrambled order, about one in ten repeated in another case.
const std::vector<std::vector<std::string>>& Rows() {
    static const std::vector<std::vector<std::string>> rows = [] {
        std::vector<std::vector<std::string>> out;
        std::uint32_t seed = 12345;
        for (int i = 0; i < kRows; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int n = static_cast<int>((seed >> 8) % 9000);
            std::string code = "acct" + std::to_string(100000 + n);
            if (i % 10 == 3) code[0] = 'A';
            out.push_back({code, "Bank branch " + std::to_string(n % 97), "CNY"});
        }
        return out;
    }();
    return rows;
}

void PlainListView(benchmark::State& state) {
    kvt::TForm form(nullptr);
    for (auto _ : state) {
        auto* lv = new kvt::TListView(&form);
        lv->SetParent(&form);
        lv->SetViewStyle(kvt::vsReport);
        for (int c = 0; c < 3; ++c) lv->Columns()->Add();
        for (const auto& row : Rows()) lv->Items()->AddRow(row);
        benchmark::DoNotOptimize(lv->Items()->Count());
        delete lv;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void PanelAddListItem(benchmark::State& state) {
    kvt::TForm form(nullptr);
    for (auto _ : state) {
        auto* panel = new kvt::TSelectPanel(&form);
        panel->SetParent(&form);
        panel->SetStyle(kvt::sp_Discrete);
        panel->SetCheckDuplicate(kvt::cd_CaseInsensitive);
        panel->SetColumnsAutoSize(true);
        kvt::TZelListView* list = panel->ListBox();
        for (const auto& row : Rows()) list->AddListItem(row);
        benchmark::DoNotOptimize(list->Items()->Count());
        delete panel;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(PlainListView)->Name("Anchor/PlainListViewAddRow")->Unit(benchmark::kMillisecond);
BENCHMARK(PanelAddListItem)
    ->Name("SelectPanel/AddListItemSortedNoDuplicatesAutoSize")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
