#pragma once
// The parsed input: groups of subgroups (one per input column), each split into repeats
// (independent experiments). Sums are cached by Calc so that statistics cost a few operations.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/format.h"
#include "core/data/text_util.h"

namespace pellmark {

// The largest finite double: start value of minimum/maximum searches and, negated, the mark
// of an X position that was not given.
inline constexpr double MaxDouble = 1.7976931348623157e308;

using TDoubles = std::vector<double>;

// Limits that keep memory in proportion to what a chart can show. The cells of numeric rows
// (empty cells included) and the columns that hold numbers are counted; beyond either limit
// the parser refuses the text instead of running out of memory.
inline constexpr int64_t MaxDataCells = int64_t{1} << 28;  // 268,435,456
inline constexpr int32_t MaxDataColumns = 65536;

// Thrown by ParseLines and ParseText when the text exceeds a limit; the record is unchanged.
// what() is the message for the user, e.g. "the data has more than 268435456 cells".
class TDataLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One repeat of one subgroup: a run of the subgroup's Values. The values live in one array
// per subgroup, so that a repeat of a single value costs no allocation of its own.
struct TExpDataSet {
  int32_t First = 0;  // the position of its first value in the subgroup's Values
  int32_t Count = 0;
  double Sum = 0;
  double SumSq = 0;
};

// One subgroup: one input column.
struct TSubgroupDataSets {
  std::string Name;
  int32_t Slot = 0;
  int32_t RepeatCount = 0;  // N
  int32_t PointCount = 0;   // n
  double MeanSum = 0;
  double MeanSumSq = 0;
  double Sum = 0;
  double SumSq = 0;
  TDoubles Values;  // every point, repeat after repeat, in input order
  std::vector<TExpDataSet> Repeats;
  double X = 0;

  void NewRepeat();
  void DropEmptyRepeat();
  void AddValue(double v);
  void Calc();
  const TDoubles& GetAllValues() const { return Values; }
  double GetValue(int index) const;  // 0 beyond the last value
  std::span<const double> ValuesOf(const TExpDataSet& repeat) const;
  // The repeat's mean: finite for finite values, also where its Sum overflowed.
  double MeanOf(const TExpDataSet& repeat) const;

  // Statistics over the repeat means (N) and over all points (n). 0 for no items; -1 for the
  // spread of a single item, where it is not defined.
  double MeanRepeats() const;
  double SDRepeats() const;
  double SEMRepeats() const;
  double MeanAll() const;
  double SDAll() const;
  double SEMAll() const;
  double MinValue() const;
  double MaxValue() const;
  TDoubles SortedValues() const;
};

// What the parser set aside, so that the user can be told: rows with text after the first
// numeric row (their numbers are lost) and text rows whose names a later text row replaced.
// Row numbers are 1-based input lines, as the spreadsheet numbers its rows.
struct TParseReport {
  struct TRow {
    int64_t Row = 0;
    std::string Text;  // the first cell that is not a number, cut to MaxTextLength bytes
  };
  static constexpr size_t MaxRowsKept = 100;
  static constexpr size_t MaxTextLength = 40;

  int64_t DroppedCount = 0;      // rows left out after the first numeric row
  std::vector<TRow> Dropped;     // the first MaxRowsKept of them
  int64_t ReplacedCount = 0;     // text rows whose names a later text row replaced
  int64_t FirstReplacedRow = 0;  // the first of them
  int64_t NamesRow = 0;          // the row that gave the names when ReplacedCount > 0

  bool Empty() const { return DroppedCount == 0 && ReplacedCount == 0; }
  bool operator==(const TParseReport&) const = default;
};
bool operator==(const TParseReport::TRow& a, const TParseReport::TRow& b);

// One line for the status label or standard error; empty when there is nothing to say.
std::string ParseReportMessage(const TParseReport& report);

// Everything parsed from one input text.
struct TGroupDataSets {
  int32_t SlotCount = 0;
  std::vector<std::vector<int32_t>> Groups;  // slot -> subgroup index, -1 for an empty slot
  std::vector<TSubgroupDataSets> Subgroups;
  double MinX = 0;
  double MaxX = 0;
  TParseReport Report;  // rebuilt by every parse; never changes the data above

  // Both throw TDataLimitError (and leave the record as it was) when the text exceeds
  // MaxDataCells or MaxDataColumns. Memory stays in proportion to the values: empty cells and
  // columns without numbers cost nothing.
  void ParseLines(const TStringViews& lines, TFormatSettings fs = FullStop);
  // Splits text into lines as a text box does and parses them.
  void ParseText(std::string_view text, TFormatSettings fs = FullStop);

  int MaxPointCount() const;
  // True when a name row named a subgroup.
  bool HasNames() const;
  void NewGroup();
  void DropEmptyGroup();
  bool SlotTaken(int slot) const;
  void SetSlot(int subgroupIndex, int slot);
  void RemoveLeadingEmptySubgroups();
  void RemoveEmptySubgroups();

  double MinValue() const;  // +MaxDouble without data
  double MaxValue() const;  // -MaxDouble without data
  // X positions place the subgroups along a horizontal axis.
  bool IsXMode() const { return !Groups.empty() && MinX > -MaxDouble && MinX != MaxX; }

 private:
  template <class Cursor>
  void Parse(Cursor& lines, TFormatSettings fs);
};

}  // namespace pellmark
