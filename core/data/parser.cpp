// The parser of input text: rows of cells become groups, subgroups and repeats, and the
// report says which rows it left out. The records it fills are in datasets.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/data/datasets.h"
#include "core/data/text_util.h"

namespace pellmark {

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

// The lines of a text as a text box splits them (see SplitLines), one at a time, so that no
// list of lines is held.
class TTextLineCursor {
 public:
  explicit TTextLineCursor(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    const size_t n = text_.size();
    if (pos_ >= n) return false;
    size_t i = pos_;
    while (i < n && text_[i] != '\n' && text_[i] != '\r') ++i;
    line = text_.substr(pos_, i - pos_);
    if (i < n) {
      if (text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n') ++i;
      ++i;
    }
    pos_ = i;
    return true;
  }
  void Rewind() { pos_ = 0; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

class TLineListCursor {
 public:
  explicit TLineListCursor(const TStringViews& lines) : lines_(lines) {}
  bool Next(std::string_view& line) {
    if (pos_ >= lines_.size()) return false;
    line = lines_[pos_++];
    return true;
  }
  void Rewind() { pos_ = 0; }

 private:
  const TStringViews& lines_;
  size_t pos_ = 0;
};

// Calls f(index, cell) for every TAB-separated cell of line, trimmed; stops early when f
// returns false. Returns the number of cells visited.
template <class F>
size_t ForEachCell(std::string_view line, F&& f) {
  size_t start = 0;
  size_t index = 0;
  for (;;) {
    const void* hit = std::memchr(line.data() + start, '\t', line.size() - start);
    const size_t end =
        hit ? static_cast<size_t>(static_cast<const char*>(hit) - line.data()) : line.size();
    if (!f(index, Trim(line.substr(start, end - start)))) return index + 1;
    ++index;
    if (!hit) return index;
    start = end + 1;
  }
}

[[noreturn]] void RefuseCells() {
  throw TDataLimitError("the data has more than " + FormatInt(MaxDataCells) + " cells");
}

[[noreturn]] void RefuseColumns() {
  throw TDataLimitError("the data has more than " + FormatInt(MaxDataColumns) +
                        " columns with numbers");
}

// The parse of one text. Only columns that receive a number get a record; the rows before the
// first numeric row (names and X positions) are read again at the end for those columns only.
// So empty cells, empty columns and text cost no memory.
template <class Cursor>
class TParser {
 public:
  TParser(Cursor& lines, TFormatSettings fs, TGroupDataSets& out)
      : lines_(lines), fs_(fs), out_(out) {}

  void Run() {
    std::string_view line;
    int64_t lineNumber = 0;
    while (lines_.Next(line)) {
      ++lineNumber;
      if (ReadNumericRow(line)) {
        numbersSeen_ = true;
      } else if (!numbersSeen_) {
        ++headerLines_;  // a name or X row: read again in ReadHeaderRows
      } else {
        // Text after the first numeric row carries nothing; the user is told which rows.
        TParseReport& report = out_.Report;
        ++report.DroppedCount;
        if (report.Dropped.size() < TParseReport::MaxRowsKept)
          report.Dropped.push_back({lineNumber, ShortText(firstText_)});
      }
    }
    Finish();
  }

 private:
  struct TCellValue {
    size_t Column;
    double Value;
  };

  // Adds the row's numbers when every non-empty cell is one; false for a text row.
  bool ReadNumericRow(std::string_view line) {
    rowValues_.clear();
    bool numeric = true;
    bool tooWide = false;
    const size_t cells = ForEachCell(line, [&](size_t j, std::string_view cell) {
      if (cell.empty()) return true;
      double v;
      if (!TryParseNumber(cell, v, fs_)) {
        numeric = false;
        firstText_ = cell;
        return false;
      }
      if (rowValues_.size() >= static_cast<size_t>(MaxDataColumns))
        tooWide = true;  // only the verdict on the row is still needed
      else
        rowValues_.push_back({j, v});
      return true;
    });
    if (!numeric) return false;
    if (tooWide) RefuseColumns();
    cellCount_ += static_cast<int64_t>(cells);
    if (cellCount_ > MaxDataCells) RefuseCells();

    // Empty cells start a new repeat in the columns that already hold numbers.
    const size_t known = std::min(cells, columnRecord_.size());
    size_t k = 0;
    for (size_t j = 0; j < known; ++j) {
      if (k < rowValues_.size() && rowValues_[k].Column == j) {
        ++k;
        continue;
      }
      const int32_t r = columnRecord_[j];
      if (r >= 0) records_[static_cast<size_t>(r)].NewRepeat();
    }
    if (!rowValues_.empty() && rowValues_.back().Column >= columnRecord_.size()) {
      // Exactly as wide as needed: the table costs four bytes per column of the widest row.
      const size_t wanted = rowValues_.back().Column + 1;
      columnRecord_.reserve(wanted);
      columnRecord_.resize(wanted, -1);
    }
    for (const TCellValue& c : rowValues_) {
      int32_t& r = columnRecord_[c.Column];
      if (r < 0) {
        if (records_.size() >= static_cast<size_t>(MaxDataColumns)) RefuseColumns();
        r = static_cast<int32_t>(records_.size());
        records_.emplace_back();
        recordColumn_.push_back(c.Column);
      }
      records_[static_cast<size_t>(r)].AddValue(c.Value);
    }
    return true;
  }

  // The rows before the first numeric row give names and X positions to the columns that hold
  // numbers; columns are the sorted column numbers of out_.Subgroups.
  void ReadHeaderRows(const std::vector<size_t>& columns) {
    lines_.Rewind();
    std::string_view line;
    int64_t headerRow = 0;  // the last text row taken as names
    for (size_t row = 0; row < headerLines_ && lines_.Next(line); ++row) {
      bool xRow = true;
      bool allEmpty = true;
      ForEachCell(line, [&](size_t, std::string_view cell) {
        if (cell.empty()) return true;
        allEmpty = false;
        if (cell.size() < 2 || (cell[0] != 'X' && cell[0] != 'x') || cell[1] != ':') xRow = false;
        return xRow;
      });
      xRow = xRow && !allEmpty;
      if (!xRow) {
        // A later text row replaces the names of an earlier one; the user is told.
        TParseReport& report = out_.Report;
        if (headerRow > 0) {
          if (report.ReplacedCount++ == 0) report.FirstReplacedRow = headerRow;
          report.NamesRow = static_cast<int64_t>(row) + 1;
        }
        headerRow = static_cast<int64_t>(row) + 1;
      }
      size_t k = 0;  // next column with numbers
      ForEachCell(line, [&](size_t j, std::string_view cell) {
        while (k < columns.size() && columns[k] < j) ++k;
        if (k == columns.size()) return false;
        if (columns[k] != j) return true;
        TSubgroupDataSets& sg = out_.Subgroups[k];
        if (xRow) {
          double x;
          if (!cell.empty() && TryParseNumber(Trim(cell.substr(2)), x, fs_)) sg.X = x;
        } else {
          sg.Name = std::string(cell);
          sg.X = -MaxDouble;
        }
        return true;
      });
    }
  }

  void Finish() {
    out_.Subgroups.clear();
    out_.Groups.clear();
    out_.SlotCount = 0;
    // Without any numeric row no name was lost to a number: only text, nothing to tell.
    if (records_.empty()) {
      if (numbersSeen_) ReadHeaderRows({});
      return;  // MinX and MaxX keep the values of the previous parse
    }

    // Records in column order; a gap between two column numbers is an empty column.
    std::vector<int32_t> order(records_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return recordColumn_[static_cast<size_t>(a)] < recordColumn_[static_cast<size_t>(b)];
    });
    std::vector<size_t> columns(order.size());
    out_.Subgroups.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
      const size_t r = static_cast<size_t>(order[i]);
      columns[i] = recordColumn_[r];
      out_.Subgroups.push_back(std::move(records_[r]));
    }
    records_.clear();
    records_.shrink_to_fit();
    ReadHeaderRows(columns);

    auto& subgroups = out_.Subgroups;
    if (!subgroups[0].Name.empty()) {
      // Each distinct name (letter case ignored) in order of its first column; a hash keeps
      // tens of thousands of columns from costing a look through every earlier name.
      std::unordered_map<std::string, int> names;
      names.reserve(subgroups.size());
      std::string key;
      for (size_t i = 0; i < subgroups.size(); ++i) {
        auto& sg = subgroups[i];
        key = sg.Name;
        for (char& c : key) c = LowerAscii(c);
        const int nameIndex = names.try_emplace(key, static_cast<int>(names.size())).first->second;
        const int slot = nameIndex % 6;
        if (out_.SlotTaken(slot)) out_.NewGroup();
        out_.SetSlot(static_cast<int>(i), slot);
        sg.Slot = slot;
      }
    } else {
      int counter = 0;
      for (size_t i = 0; i < subgroups.size(); ++i) {
        if (i > 0 && columns[i] != columns[i - 1] + 1) {
          // Columns without numbers in between close the group.
          out_.NewGroup();
          counter = 0;
        }
        out_.SetSlot(static_cast<int>(i), counter);
        subgroups[i].Slot = counter;
        ++counter;
      }
    }
    out_.DropEmptyGroup();
  }

  Cursor& lines_;
  TFormatSettings fs_;
  TGroupDataSets& out_;
  bool numbersSeen_ = false;
  size_t headerLines_ = 0;
  int64_t cellCount_ = 0;
  std::vector<TCellValue> rowValues_;
  std::string_view firstText_;         // the cell that made the last row text
  std::vector<int32_t> columnRecord_;  // column number -> record, -1 without numbers
  std::vector<TSubgroupDataSets> records_;
  std::vector<size_t> recordColumn_;
};

}  // namespace

void TGroupDataSets::ParseText(std::string_view text, TFormatSettings fs) {
  TTextLineCursor lines(text);
  Parse(lines, fs);
}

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
  if (!message.empty() && message[0] == 'r') message[0] = 'R';
  return message;
}

void TGroupDataSets::ParseLines(const TStringViews& lines, TFormatSettings fs) {
  TLineListCursor cursor(lines);
  Parse(cursor, fs);
}

template <class Cursor>
void TGroupDataSets::Parse(Cursor& lines, TFormatSettings fs) {
  // Parsed into a fresh record, so that a refused text leaves this one as it was.
  TGroupDataSets fresh;
  fresh.MinX = MinX;
  fresh.MaxX = MaxX;
  TParser<Cursor>(lines, fs, fresh).Run();
  *this = std::move(fresh);
  if (Subgroups.empty()) return;

  // X positions: an unset position inherits the nearest set one to its left.
  MaxX = -MaxDouble;
  MinX = MaxDouble;
  for (size_t i = 0; i < Subgroups.size(); ++i) {
    auto& sg = Subgroups[i];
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
      for (size_t b = 0; b < g.size(); b += 6) {
        std::vector<int32_t> chunk(
            g.begin() + static_cast<std::ptrdiff_t>(b),
            g.begin() + static_cast<std::ptrdiff_t>(std::min(b + 6, g.size())));
        for (size_t k = 0; k < chunk.size(); ++k)
          if (chunk[k] >= 0)
            Subgroups[static_cast<size_t>(chunk[k])].Slot = static_cast<int32_t>(k);
        split.push_back(std::move(chunk));
      }
    }
    Groups = std::move(split);
  }

  SlotCount = 0;
  for (const auto& g : Groups) SlotCount = std::max(SlotCount, static_cast<int32_t>(g.size()));
}

}  // namespace pellmark
