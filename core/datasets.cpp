/*
 * Turns tab-separated text into subgroups (one per column) of repeats of values, and arranges the
 * subgroups into groups of at most six style slots. ParseLines resets all state and sorts each row
 * into one of four kinds: numbers, X positions, text after numbers (dropped and reported), or
 * column names. In a number row, a value joins the current repeat of its column and an empty cell
 * closes that repeat. After the rows, empty columns are removed, slots and groups are assigned, X
 * positions are filled in and each subgroup's Calc caches the sums that the mean, SD and SEM
 * accessors read, so Calc must run again after values change.
 */
#include "core/datasets.h"

#include <algorithm>
#include <cmath>

#include "core/stats.h"

namespace pellmark {

namespace {

// Sample spread from cached sums; a variance term that rounding made negative gives 0.
double Spread(double sum, double sumSq, int32_t count, bool standardError) {
  // No values give 0; one value gives -1, because the n - 1 denominator leaves no spread. Example:
  // 1, 2, 3 gives (14 - 36/3) / 2 = 1, so SD 1 and SEM sqrt(1/3), about 0.577.
  if (count == 0) return 0;
  if (count == 1) return -1;
  double var = (sumSq - sum * sum / count) / (count - 1);
  if (standardError) var /= count;
  return var > 0 ? std::sqrt(var) : 0.0;
}

}  // namespace

// ---- TExpDataSet ----

void TExpDataSet::Calc() {
  Count = static_cast<int32_t>(Values.size());
  Sum = 0;
  SumSq = 0;
  for (double v : Values) {
    Sum += v;
    SumSq += v * v;
  }
}

double TExpDataSet::MinValue() const {
  // An empty set gives MaxDouble here and -MaxDouble from MaxValue, so it never wins when a caller
  // takes the min or max over several sets.
  double m = MaxDouble;
  for (double v : Values) m = std::min(m, v);
  return m;
}

double TExpDataSet::MaxValue() const {
  double m = -MaxDouble;
  for (double v : Values) m = std::max(m, v);
  return m;
}

// ---- TSubgroupDataSets ----

void TSubgroupDataSets::NewRepeat() {
  // Opens a repeat only after one that holds values, so several empty cells in a row close a
  // repeat once. The first repeat is made by AddValue.
  if (!Repeats.empty() && !Repeats.back().Values.empty()) Repeats.emplace_back();
}

void TSubgroupDataSets::DropEmptyRepeat() {
  if (!Repeats.empty() && Repeats.back().Values.empty()) Repeats.pop_back();
}

void TSubgroupDataSets::AddValue(double v) {
  if (Repeats.empty()) Repeats.emplace_back();
  Repeats.back().AddValue(v);
}

void TSubgroupDataSets::Calc() {
  // Only the last repeat can be empty (NewRepeat never follows an empty one), so after this every
  // repeat counted holds values.
  DropEmptyRepeat();
  RepeatCount = static_cast<int32_t>(Repeats.size());
  PointCount = 0;
  Sum = 0;
  SumSq = 0;
  MeanSum = 0;
  MeanSumSq = 0;
  for (auto& r : Repeats) {
    r.Calc();
    PointCount += r.Count;
    Sum += r.Sum;
    SumSq += r.SumSq;
  }
  // Needs the repeat sums from the loop above. Each repeat's mean then counts once in the spread
  // across repeats, however many points it holds.
  for (const auto& r : Repeats) {
    const double m = r.Mean();
    MeanSum += m;
    MeanSumSq += m * m;
  }
}

TDoubles TSubgroupDataSets::GetAllValues() const {
  TDoubles out;
  out.reserve(static_cast<size_t>(std::max(PointCount, 0)));
  for (const auto& r : Repeats) out.insert(out.end(), r.Values.begin(), r.Values.end());
  return out;
}

// Counts through the repeats in order by their cached Count. Example: repeats of 3 and 2 values,
// index 4 is the second repeat's value at 1. A negative or too large index gives 0.
double TSubgroupDataSets::GetValue(int index) const {
  if (index < 0) return 0;
  size_t i = static_cast<size_t>(index);
  for (const auto& r : Repeats) {
    const size_t n = static_cast<size_t>(std::max(r.Count, 0));
    if (i < n && i < r.Values.size()) return r.Values[i];
    i -= n;
  }
  return 0;
}

double TSubgroupDataSets::MeanRepeats() const {
  return RepeatCount == 0 ? 0.0 : MeanSum / RepeatCount;
}
double TSubgroupDataSets::SDRepeats() const {
  return Spread(MeanSum, MeanSumSq, RepeatCount, false);
}
double TSubgroupDataSets::SEMRepeats() const {
  return Spread(MeanSum, MeanSumSq, RepeatCount, true);
}
double TSubgroupDataSets::MeanAll() const { return PointCount == 0 ? 0.0 : Sum / PointCount; }
double TSubgroupDataSets::SDAll() const { return Spread(Sum, SumSq, PointCount, false); }
double TSubgroupDataSets::SEMAll() const { return Spread(Sum, SumSq, PointCount, true); }

double TSubgroupDataSets::MinValue() const {
  double m = MaxDouble;
  for (const auto& r : Repeats) m = std::min(m, r.MinValue());
  return m;
}

double TSubgroupDataSets::MaxValue() const {
  double m = -MaxDouble;
  for (const auto& r : Repeats) m = std::max(m, r.MaxValue());
  return m;
}

TDoubles TSubgroupDataSets::SortedValues() const { return SortValues(GetAllValues()); }

// ---- TGroupDataSets ----

int TGroupDataSets::MaxPointCount() const {
  int m = 0;
  for (const auto& s : Subgroups) m = std::max(m, static_cast<int>(s.PointCount));
  return m;
}

void TGroupDataSets::NewGroup() {
  if (!Groups.empty() && !Groups.back().empty()) Groups.emplace_back();
}

void TGroupDataSets::DropEmptyGroup() {
  if (!Groups.empty() && Groups.back().empty()) Groups.pop_back();
}

bool TGroupDataSets::SlotTaken(int slot) const {
  if (Groups.empty() || slot < 0) return false;
  const auto& g = Groups.back();
  // Looks only at the newest group; -1 marks a slot that no subgroup fills.
  return static_cast<int>(g.size()) > slot && g[static_cast<size_t>(slot)] >= 0;
}

void TGroupDataSets::SetSlot(int subgroupIndex, int slot) {
  if (Groups.empty()) Groups.emplace_back();
  auto& g = Groups.back();
  // Gaps are filled with -1. Example: slot 3 in a new group gives {-1, -1, -1, subgroupIndex}.
  if (static_cast<int>(g.size()) < slot + 1) g.resize(static_cast<size_t>(slot) + 1, -1);
  g[static_cast<size_t>(slot)] = subgroupIndex;
}

void TGroupDataSets::RemoveLeadingEmptySubgroups() {
  // Removed before grouping, so that the first remaining column's name decides between grouping by
  // name and grouping by position.
  size_t first = 0;
  while (first < Subgroups.size() && Subgroups[first].Repeats.empty()) ++first;
  Subgroups.erase(Subgroups.begin(), Subgroups.begin() + static_cast<std::ptrdiff_t>(first));
}

void TGroupDataSets::RemoveEmptySubgroups() {
  std::erase_if(Subgroups, [](const TSubgroupDataSets& s) { return s.Repeats.empty(); });
}

double TGroupDataSets::MinValue() const {
  double m = MaxDouble;
  for (const auto& s : Subgroups) m = std::min(m, s.MinValue());
  return m;
}

double TGroupDataSets::MaxValue() const {
  double m = -MaxDouble;
  for (const auto& s : Subgroups) m = std::max(m, s.MaxValue());
  return m;
}

void TGroupDataSets::ParseText(std::string_view text, TFormatSettings fs) {
  ParseLines(SplitLines(text), fs);
}

bool operator==(const TParseReport::TRow& a, const TParseReport::TRow& b) {
  return a.Row == b.Row && a.Text == b.Text;
}

namespace {

// Cuts at a character boundary so that the text stays valid UTF-8.
std::string ShortText(std::string_view text) {
  if (text.size() <= TParseReport::MaxTextLength) return std::string(text);
  size_t n = TParseReport::MaxTextLength;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n)) + "...";
}

}  // namespace

std::string ParseReportMessage(const TParseReport& r) {
  std::string message;
  if (r.DroppedCount > 0 && !r.Dropped.empty()) {
    const TParseReport::TRow& first = r.Dropped.front();
    const std::string where = "row " + FormatInt(first.Row) + ", \"" + first.Text + "\"";
    if (r.DroppedCount == 1)
      message = "1 row with text among the numbers was left out (" + where + ")";
    else
      message = FormatInt(r.DroppedCount) +
                " rows with text among the numbers were left out (first: " + where + ")";
  }
  if (r.ReplacedCount > 0) {
    if (!message.empty()) message += "; ";
    message += "row " + FormatInt(r.NamesRow) + " gave the column names in place of ";
    message += r.ReplacedCount == 1
                   ? "row " + FormatInt(r.FirstReplacedRow)
                   : FormatInt(r.ReplacedCount) + " text rows above it (first: row " +
                         FormatInt(r.FirstReplacedRow) + ")";
  }
  // Only a message that begins with "row" is capitalised; one that begins with a count starts with
  // a digit.
  if (!message.empty() && message[0] == 'r') message[0] = 'R';
  return message;
}

void TGroupDataSets::ParseLines(const TStringViews& lines, TFormatSettings fs) {
  Subgroups.clear();
  Groups.clear();
  SlotCount = 0;
  Report = TParseReport{};
  bool numbersSeen = false;
  int64_t lineNumber = 0;
  int64_t headerRow = 0;  // the last text row taken as names

  TStringViews cells;
  TDoubles cellValues;
  for (const auto line : lines) {
    ++lineNumber;
    SplitText(line, '\t', cells);
    TrimAll(cells);
    // Rows may differ in width; a column that a row does not reach keeps its repeats as they are.
    if (cells.size() > Subgroups.size()) {
      Subgroups.resize(cells.size());  // new subgroups: no name, X = 0, no repeats
    }

    // Convert every cell once; the row is numeric when every non-empty cell is a number.
    cellValues.resize(cells.size());
    bool numeric = true;
    size_t firstText = 0;
    // The break leaves later entries of cellValues unset; they are read only when the row is
    // numeric.
    for (size_t j = 0; j < cells.size(); ++j) {
      if (!cells[j].empty() && !TryParseNumber(cells[j], cellValues[j], fs)) {
        numeric = false;
        firstText = j;
        break;
      }
    }

    if (numeric) {
      // A row of tabs alone is numeric and closes the repeat in every column it spans. Example: a
      // column 1, 2, (empty), 3 gives repeats {1, 2} and {3}.
      for (size_t j = 0; j < cells.size(); ++j) {
        if (cells[j].empty())
          Subgroups[j].NewRepeat();
        else
          Subgroups[j].AddValue(cellValues[j]);
      }
      numbersSeen = true;
    } else if (numbersSeen) {
      // Text after the first numeric row carries nothing; the user is told which rows.
      ++Report.DroppedCount;
      if (Report.Dropped.size() < TParseReport::MaxRowsKept)
        Report.Dropped.push_back({lineNumber, ShortText(cells[firstText])});
    } else if (AllStartWith(cells, "X:", true, true) && !AllEmpty(cells)) {
      for (size_t j = 0; j < cells.size(); ++j) {
        if (cells[j].empty()) continue;
        double x;
        if (TryParseNumber(Trim(cells[j].substr(2)), x, fs)) Subgroups[j].X = x;
      }
    } else {
      // A later names row replaces the earlier one, and the report tells the user which rows it
      // replaced. -MaxDouble marks X as unset, so names clear positions given above them.
      if (headerRow > 0) {
        if (Report.ReplacedCount++ == 0) Report.FirstReplacedRow = headerRow;
        Report.NamesRow = lineNumber;
      }
      headerRow = lineNumber;
      for (size_t j = 0; j < cells.size(); ++j) {
        Subgroups[j].Name = std::string(cells[j]);
        Subgroups[j].X = -MaxDouble;
      }
    }
  }

  // With no number rows, the names rows replaced nothing that is drawn.
  if (!numbersSeen) {
    // Text only: nothing is drawn, and no name was lost to any number.
    Report.ReplacedCount = 0;
    Report.FirstReplacedRow = 0;
    Report.NamesRow = 0;
  }

  RemoveLeadingEmptySubgroups();
  if (Subgroups.empty()) {
    SlotCount = 0;
    Groups.clear();
    return;
  }

  // Form the groups.
  int skipped = 0;
  // Columns whose names are equal without regard to ASCII case share a slot (name index mod 6). A
  // slot that is already taken starts a new group. Example: A, B, A, B gives groups {0, 1} and {2,
  // 3}. skipped keeps indices in step with Subgroups after the empty columns are erased.
  if (!Subgroups[0].Name.empty()) {
    std::vector<std::string> names;
    for (size_t i = 0; i < Subgroups.size(); ++i) {
      auto& sg = Subgroups[i];
      if (sg.Repeats.empty()) {
        ++skipped;
        continue;
      }
      int nameIndex = IndexOfText(names, sg.Name);
      if (nameIndex < 0) nameIndex = AppendPart(names, sg.Name);
      const int slot = nameIndex % 6;
      if (SlotTaken(slot)) NewGroup();
      SetSlot(static_cast<int>(i) - skipped, slot);
      sg.Slot = slot;
    }
  } else {
    // Without names, an empty column separates groups and the slot count starts again at 0.
    int counter = 0;
    for (size_t i = 0; i < Subgroups.size(); ++i) {
      auto& sg = Subgroups[i];
      if (sg.Repeats.empty()) {
        ++skipped;
        NewGroup();
        counter = 0;
        continue;
      }
      SetSlot(static_cast<int>(i) - skipped, counter);
      sg.Slot = counter;
      ++counter;
    }
  }
  DropEmptyGroup();
  RemoveEmptySubgroups();

  // X positions: an unset position inherits the nearest set one to its left.
  MaxX = -MaxDouble;
  MinX = MaxDouble;
  for (size_t i = 0; i < Subgroups.size(); ++i) {
    auto& sg = Subgroups[i];
    // The first subgroup keeps -MaxDouble when no X was given for it; a column outside every names
    // row keeps its default of 0.
    if (i > 0 && sg.X == -MaxDouble) sg.X = Subgroups[i - 1].X;
    MaxX = std::max(MaxX, sg.X);
    MinX = std::min(MinX, sg.X);
    sg.Calc();
  }

  if (Groups.size() == 1 && Subgroups.size() > 1) {
    // All columns in one group: show each column as a group of its own.
    Groups.assign(Subgroups.size(), {});
    for (size_t s = 0; s < Subgroups.size(); ++s) {
      Groups[s] = {static_cast<int32_t>(s)};
      Subgroups[s].Slot = 0;
    }
  } else {
    // Only six styles exist: a run of more than six unnamed columns continues in a new group
    // after every sixth.
    std::vector<std::vector<int32_t>> split;
    split.reserve(Groups.size());
    for (auto& g : Groups) {
      if (g.size() <= 6) {
        split.push_back(std::move(g));
        continue;
      }
      // Slots are renumbered within each chunk. Example: 8 unnamed columns give {0..5} and {6, 7},
      // and columns 6 and 7 take slots 0 and 1.
      for (size_t b = 0; b < g.size(); b += 6) {
        std::vector<int32_t> chunk(g.begin() + static_cast<std::ptrdiff_t>(b),
                                   g.begin() + static_cast<std::ptrdiff_t>(std::min(b + 6, g.size())));
        for (size_t k = 0; k < chunk.size(); ++k)
          if (chunk[k] >= 0) Subgroups[static_cast<size_t>(chunk[k])].Slot = static_cast<int32_t>(k);
        split.push_back(std::move(chunk));
      }
    }
    Groups = std::move(split);
  }

  SlotCount = 0;
  // SlotCount is the size of the widest group.
  for (const auto& g : Groups) SlotCount = std::max(SlotCount, static_cast<int32_t>(g.size()));
}

}  // namespace pellmark
