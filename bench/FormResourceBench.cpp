// Reading a form of 300 components from its resource, showing and freeing it, against creating
// the same components in code; both reported per component.

#include <benchmark/benchmark.h>

#include <string>

#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace {

constexpr int kGroups = 100;  // a panel, a label and an edit each
// 100 groups of three make 300; the form itself is not counted.
constexpr int kComponents = kGroups * 3;

const std::string& Resource() {
    // The text is put together once, on the first call. That call comes from inside the timed
    // loop, so the first iteration also pays for it.
    static const std::string text = [] {
        std::string s =
            "object frmBench: TForm\n  Caption = '基准'\n  ClientWidth = 800\n  ClientHeight = 600\n";
        for (int i = 0; i < kGroups; ++i) {
            std::string n = std::to_string(i);
            // The panel stays open here, so that the label and the edit that follow are nested in
            // it.
            s += "  object pn" + n + ": TPanel\n    Align = alTop\n    Height = 24\n    TabOrder = " + n +
                 "\n";
            s += "    object lbl" + n + ": TLabel\n      Left = 4\n      Top = 4\n      Caption = '名称" + n +
                 "'\n    end\n";
            s += "    object ed" + n +
                 ": TEdit\n      Left = 80\n      Top = 2\n      MaxLength = 20\n      Text = 'x'\n";
            // The first "end" closes the edit and the second the panel; the form's own "end" is
            // added after the loop.
            s += "      Font.Style = [fsBold]\n    end\n  end\n";
        }
        return s + "end\n";
    }();
    return text;
}

void ReadShowFree(benchmark::State& state) {
    for (auto _ : state) {
        auto* form = new kvt::TForm(kvt::Application());
        kvt::ReadComponentResource(*form, Resource(), "frmBench");
        form->Show();
        benchmark::DoNotOptimize(form->ComponentCount());
        // Each iteration frees its form, so forms do not pile up under the application and freeing
        // is part of the measured time.
        form->Free();
    }
    // Turns the rate into components per second: 10 iterations count as 3000 items.
    state.SetItemsProcessed(state.iterations() * kComponents);
}

// Mirrors the resource text. A property changed in one has to change in the other, or the two
// times no longer describe the same form.
void CreateInCode(benchmark::State& state) {
    for (auto _ : state) {
        auto* form = new kvt::TForm(kvt::Application());
        form->SetName("frmBench");
        form->SetCaption("基准");
        form->SetClientWidth(800);
        form->SetClientHeight(600);
        for (int i = 0; i < kGroups; ++i) {
            std::string n = std::to_string(i);
            // The form is passed as owner for all three controls, while the parent differs: the
            // panel sits on the form, the label and the edit on the panel.
            auto* pn = new kvt::TPanel(form);
            pn->SetName("pn" + n);
            pn->SetParent(form);
            pn->SetAlign(kvt::alTop);
            pn->SetHeight(24);
            auto* lbl = new kvt::TLabel(form);
            lbl->SetName("lbl" + n);
            lbl->SetParent(pn);
            // The resource gives only Left and Top, so width and height are passed back as they
            // are.
            lbl->SetBounds(4, 4, lbl->Width(), lbl->Height());
            lbl->SetCaption("名称" + n);
            auto* ed = new kvt::TEdit(form);
            ed->SetName("ed" + n);
            ed->SetParent(pn);
            ed->SetBounds(80, 2, ed->Width(), ed->Height());
            ed->SetMaxLength(20);
            ed->SetText("x");
            ed->Font()->SetStyle(kvt::FontStyle(kvt::fsBold));
        }
        form->Show();
        benchmark::DoNotOptimize(form->ComponentCount());
        form->Free();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

}  // namespace

BENCHMARK(CreateInCode)->Name("Anchor/CreateInCode")->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadShowFree)->Name("FormResource/ReadShowFree")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
