// Applying a language package to a form of 300 components, against setting the same properties
// directly by path. The package is parsed once; each iteration reads the whole form.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "config/PropAccess.h"
#include "i18n/LanguageController.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/Label.h"

using namespace kvt;

namespace {

// Does not include the form, which gets a caption of its own.
constexpr int ComponentCount = 300;

// Object is a plain pointer and not owned, so the form and its controls must outlive the list.
struct TAssignment {
    TObject* Object;
    std::string Path;
    Variant Value;
};

// A form of buttons, labels and edits, the package that translates it, and the same assignments
// as a plain list.
class TBenchForm {
  public:
    TBenchForm() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvt-langbench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the name of the folder
        // actually created.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
        FRoot = pattern;
        FFileName = FRoot + "/TfrmBench.Lng";
        Form.SetName("frmBench");

        // The stream is local: its destructor flushes and closes the file when the constructor
        // ends, and only then is the package complete on disk.
        std::ofstream out(FFileName, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TfrmBench Caption=\"Bank accounts\">\n";
        Add(&Form, "Caption", "Bank accounts");
        for (int i = 0; i < ComponentCount; ++i) {
            const std::string name = "c" + std::to_string(i);
            TControl* control = nullptr;
            const char* textProperty = "Caption";
            // Gives 100 controls of each kind: c0 is a button, c1 a label, c2 an edit, c3 a button
            // again. The edit takes its text through "Text" instead of "Caption".
            switch (i % 3) {
                case 0:
                    control = new TButton(&Form);
                    break;
                case 1:
                    control = new TLabel(&Form);
                    break;
                default:
                    control = new TEdit(&Form);
                    textProperty = "Text";
                    break;
            }
            control->SetName(name);
            control->SetParent(&Form);
            const std::string text = "Caption " + std::to_string(i);
            const std::string hint = "Hint of control " + std::to_string(i);
            // File and list are filled from the same strings, so both benchmarks set the same
            // values. The texts go into the XML unescaped and must therefore stay free of quotes,
            // "&" and "<".
            out << "  <" << name << ' ' << textProperty << "=\"" << text << "\" Hint=\"" << hint
                << "\" Font.Name=\"Tahoma\"/>\n";
            Add(control, textProperty, text);
            Add(control, "Hint", hint);
            // Three assignments per control plus the form's caption come to 901.
            Add(control, "Font.Name", "Tahoma");
        }
        out << "</TfrmBench>\n";
    }
    ~TBenchForm() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing a filesystem error, which must
        // not leave a destructor.
        std::filesystem::remove_all(FRoot, ignored);
    }

    const std::string& FileName() const { return FFileName; }
    TForm Form{nullptr};
    std::vector<TAssignment> Assignments;

  private:
    void Add(TObject* object, std::string path, const std::string& value) {
        Assignments.push_back({object, std::move(path), Variant(value)});
    }

    std::string FRoot;
    std::string FFileName;
};

TBenchForm& Bench() {
    // One form serves all benchmarks and is built on first use; its folder stays until static
    // destruction.
    static TBenchForm bench;
    return bench;
}

void PerComponent(benchmark::State& state) {
    // A rate divides the count by the time, and kInvert turns that round into seconds per
    // component: 1000 iterations in 3 s give 3 / 300000, or 10 microseconds.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ComponentCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SetPropertyByPath(benchmark::State& state) {
    TBenchForm& bench = Bench();
    // After the first pass the properties already hold these values, so what is measured is mostly
    // setting them again; the same goes for BM_ApplyPackage.
    for (auto _ : state)
        for (const TAssignment& a : bench.Assignments) SetPropertyByPath(a.Object, a.Path, a.Value);
    PerComponent(state);
}

void BM_ApplyPackage(benchmark::State& state) {
    TBenchForm& bench = Bench();
    TKvLangController controller(nullptr);
    // The file name is set before the controller is activated, and all of this setup stays outside
    // the timed loop.
    controller.SetFileName(bench.FileName());
    controller.SetActive(true);
    TLangReader* reader = controller.GetReader();
    for (auto _ : state) reader->ReadComponent(&bench.Form);
    PerComponent(state);
}

// Not part of the ratio: what the first form of an application pays to parse and index it.
void BM_ParsePackage(benchmark::State& state) {
    TBenchForm& bench = Bench();
    std::string error;
    for (auto _ : state) {
        // Emptied in each iteration so that the load does not find the package left by the one
        // before; the clearing is timed as well.
        ClearLangPackageCache();
        auto package = LoadLangPackage(bench.FileName(), error);
        benchmark::DoNotOptimize(package.get());
    }
}

BENCHMARK(BM_SetPropertyByPath);
BENCHMARK(BM_ApplyPackage);
BENCHMARK(BM_ParsePackage);

}  // namespace

// Prints each benchmark's time as a multiple of the direct-setting anchor's.
int main(int argc, char** argv) {
    // Has to match the registered name of the anchor, which is the function's name here.
    bench::TRatioReporter reporter("BM_SetPropertyByPath");
    return bench::RunWithRatios(argc, argv, reporter, [] {
        std::printf("form: %d components, %zu properties\n", ComponentCount, Bench().Assignments.size());
    });
}
