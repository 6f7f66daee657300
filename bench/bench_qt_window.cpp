// The window's costs that a user feels: a paste of 4 columns x 10,000 values (the data-change
// pipeline alone and with the grid rebuild), one slider step on the sample chart, a preset,
// "-"/"+" and a hide toggle on 4 x 10,000 values (with the drawings per click), the opening
// of the right-click colour list, a Y scale change on 4 x 10,000 values, a copy of the chart to the
// clipboard, the construction of the window up to its first drawn chart, sessions and undo, and for
// 10 columns x 100,000 values the paste, a restyle and a symbol size change. Runs on the offscreen
// platform.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <random>
#include <string>

#include "ui/form_main.h"

using pellmark::TForm1;
using pellmark::TFormControls;

namespace {

// Two groups of two named columns, normal values with two decimals; salt makes texts differ.
QString MakePaste(int rows, int salt) {
  std::mt19937 rng(static_cast<std::mt19937::result_type>(12345 + salt));
  std::normal_distribution<double> value(10.0, 4.0);
  QString text = "Control\tTreated\tControl\tTreated\n";
  char buf[32];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 4; ++c) {
      std::snprintf(buf, sizeof buf, "%s%.2f", c ? "\t" : "", value(rng));
      text += QLatin1String(buf);
    }
    text += '\n';
  }
  return text;
}

void BM_DataChanged_4x10000(benchmark::State& state) {
  TForm1 form;
  form.Controls().memoInput->InitText(MakePaste(10000, 0));
  for (auto _ : state) form.DataChanged();
  state.counters["slots"] = form.Data().SlotCount;
}
BENCHMARK(BM_DataChanged_4x10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole paste: both change events of the input holder, so the grid is rebuilt too.
void BM_Paste_4x10000(benchmark::State& state) {
  TForm1 form;
  const QString texts[2] = {MakePaste(10000, 1), MakePaste(10000, 2)};
  int i = 0;
  for (auto _ : state) form.Controls().memoInput->SetText(texts[i++ % 2]);
}
BENCHMARK(BM_Paste_4x10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A paste of 20 MB of TABs, as one line: empty cells must cost the window neither memory nor
// time. Peak RSS of the whole process is reported.
void BM_Paste_20MB_Tabs(benchmark::State& state) {
  TForm1 form;
  const QString texts[2] = {QString(20 * 1000 * 1000, '\t'), QString(20 * 1000 * 1000 + 1, '\t')};
  int i = 0;
  for (auto _ : state) form.Controls().memoInput->SetText(texts[i++ % 2]);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Paste_20MB_Tabs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One step of the group gap bar on the sample: ReadSettings and DrawPlot.
void BM_SliderStep_Sample(benchmark::State& state) {
  TForm1 form;
  int i = 0;
  for (auto _ : state) form.Controls().tbGroupGaps->SetValue(++i % 2 ? 0.36 : 0.35);
}
BENCHMARK(BM_SliderStep_Sample)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Copy image" of the sample chart: SVG, the double-size bitmap and the PNG on the clipboard.
void BM_CopyImage_Sample(benchmark::State& state) {
  TForm1 form;
  for (auto _ : state) form.btnCopyImageClick();
}
BENCHMARK(BM_CopyImage_Sample)->Unit(benchmark::kMillisecond)->UseRealTime();

// A session of 4 x 10,000 values opened to a drawn chart: read, parsed, grid, summary, drawing.
void BM_OpenSession_4x10000(benchmark::State& state) {
  TForm1 form;
  form.Controls().memoInput->SetText(MakePaste(10000, 3));
  const QString file = QDir::temp().filePath("pellmark_bench_session.pellmark");
  form.SaveDialogHook = [&](const TForm1::TSaveRequest&) { return file; };
  form.Controls().btnSaveSVG->click();
  for (auto _ : state) form.OpenDataFile(file);
  QFile::remove(file);
}
BENCHMARK(BM_OpenSession_4x10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One undo (or redo) step on 4 x 10,000 values: controls back and one drawing.
void BM_UndoStep_4x10000(benchmark::State& state) {
  TForm1 form;
  form.Controls().memoInput->SetText(MakePaste(10000, 4));
  form.Controls().cbDrawGrid->setChecked(!form.Controls().cbDrawGrid->isChecked());
  int i = 0;
  for (auto _ : state) {
    if (i++ % 2 == 0)
      form.Undo();
    else
      form.Redo();
  }
}
BENCHMARK(BM_UndoStep_4x10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One redraw of 4 x 10,000 values (the grid toggled), the figure's texts off (0) or on (1):
// names, group captions, a legend inside the plot and a Y title. Target: the texts add under
// 3 ms.
void BM_Redraw_4x10000_Texts(benchmark::State& state) {
  TForm1 form;
  form.Controls().memoInput->SetText(MakePaste(10000, 5));
  const bool texts = state.range(0) == 1;
  form.Controls().cbShowNames->setChecked(texts);
  if (texts) {
    form.Controls().edGroupCaptions->SetText(QStringLiteral("Vehicle|Drug"));
    form.Controls().edYTitle->SetText(QString::fromUtf8("Length (\u00B5m)"));
    form.Controls().cbLegend->setCurrentIndex(1);
  }
  for (auto _ : state)
    form.Controls().cbDrawGrid->setChecked(!form.Controls().cbDrawGrid->isChecked());
}
BENCHMARK(BM_Redraw_4x10000_Texts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One click of a panel button on 4 x 10,000 values: each must draw the chart once.
void ClickOn4x10000(benchmark::State& state, QPushButton* TFormControls::*first,
                    QPushButton* TFormControls::*second) {
  TForm1 form;
  form.Controls().memoInput->SetText(MakePaste(10000, 3));
  int i = 0;
  const int draws = form.DrawCount();
  for (auto _ : state) (form.Controls().*(i++ % 2 ? second : first))->click();
  state.counters["draws_per_click"] =
      static_cast<double>(form.DrawCount() - draws) / static_cast<double>(i);
}
void BM_PresetClick_4x10000(benchmark::State& state) {
  ClickOn4x10000(state, &TFormControls::btnWembrel, &TFormControls::btnZIRU);
}
BENCHMARK(BM_PresetClick_4x10000)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_WidthClick_4x10000(benchmark::State& state) {
  ClickOn4x10000(state, &TFormControls::btnIncreaseWidth, &TFormControls::btnDecreaseWidth);
}
BENCHMARK(BM_WidthClick_4x10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HideToggle_4x10000(benchmark::State& state) {
  TForm1 form;
  form.Controls().memoInput->SetText(MakePaste(10000, 4));
  const int draws = form.DrawCount();
  int i = 0;
  for (auto _ : state) {
    form.ToggleSubgroup(1);
    ++i;
  }
  state.counters["draws_per_toggle"] =
      static_cast<double>(form.DrawCount() - draws) / static_cast<double>(i);
}
BENCHMARK(BM_HideToggle_4x10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Y scale switched between linear and log10 on 4 x 10,000 positive values: the automatic
// range, the width for the labels, the packing on the new scale and one drawing per change.
void BM_ScaleChange_4x10000(benchmark::State& state) {
  TForm1 form;
  form.Controls().memoInput->SetText(MakePaste(10000, 5));
  const int draws = form.DrawCount();
  int i = 0;
  for (auto _ : state) form.Controls().cbYScale->setCurrentIndex(i++ % 2 ? 0 : 1);
  state.counters["draws_per_change"] =
      static_cast<double>(form.DrawCount() - draws) / static_cast<double>(i);
}
BENCHMARK(BM_ScaleChange_4x10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A right click on a colour box: the named colours placed, the nearest selected, the list open.
void BM_RightClickColourList(benchmark::State& state) {
  TForm1 form;
  form.show();
  for (auto _ : state) {
    form.ccbMouseDown(form.Controls().ccbAxis, Qt::RightButton);
    state.PauseTiming();
    form.Controls().ccbShared->hidePopup();
    form.ccbSharedExit();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RightClickColourList)->Unit(benchmark::kMillisecond)->UseRealTime();

// Construction runs the start-up path: sample parsed, summarised, drawn, grid filled.
void BM_StartUp_FormCreate(benchmark::State& state) {
  for (auto _ : state) {
    TForm1 form;
    benchmark::DoNotOptimize(form.Bitmap().constBits());
  }
}
BENCHMARK(BM_StartUp_FormCreate)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten columns of 100,000 normal values with four decimals, no names.
QString MakeLargePaste(int salt) {
  std::mt19937 rng(static_cast<std::mt19937::result_type>(777 + salt));
  std::normal_distribution<double> value(10.0, 2.0);
  std::string text;
  char buf[32];
  for (int r = 0; r < 100000; ++r) {
    for (int c = 0; c < 10; ++c) {
      std::snprintf(buf, sizeof buf, "%s%.4f", c ? "\t" : "", value(rng) + c);
      text += buf;
    }
    text += '\n';
  }
  return QString::fromStdString(text);
}

// Paste to chart: both change events, the grid, the summary and the first drawing.
void BM_Paste_10x100000(benchmark::State& state) {
  TForm1 form;
  const QString texts[2] = {MakeLargePaste(1), MakeLargePaste(2)};
  int i = 0;
  for (auto _ : state) form.Controls().memoInput->SetText(texts[i++ % 2]);
}
BENCHMARK(BM_Paste_10x100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// After that paste, a change that moves no symbol: the first row's colour flips.
void BM_Restyle_10x100000(benchmark::State& state) {
  TForm1 form;
  form.Controls().memoInput->SetText(MakeLargePaste(1));
  int i = 0;
  for (auto _ : state) form.Controls().ccbSubgroup[0]->SetColor(++i % 2 ? 0xFF102030 : 0xFF302010);
}
BENCHMARK(BM_Restyle_10x100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// After that paste, a change that moves every symbol: the symbol size steps.
void BM_SymbolSize_10x100000(benchmark::State& state) {
  TForm1 form;
  form.Controls().memoInput->SetText(MakeLargePaste(1));
  int i = 0;
  for (auto _ : state) form.Controls().tbSubgroup[0]->SetValue(++i % 2 ? 10 : 9);
}
BENCHMARK(BM_SymbolSize_10x100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
