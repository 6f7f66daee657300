/*
 * Prepares the texts of a figure for drawing. DisplayText replaces what no output can show,
 * TTextFit shortens and wraps text against widths from its measurer, LegendEntries builds the
 * legend rows from the data and the subgroup styles, and TurnedTextExtent bounds a rotated label.
 * Wrap passes every line it emits through Shorten. Shorten finds its cut by halving, which relies
 * on widths growing with the number of code points.
 */
#include "core/chart/annotations.h"

#include <algorithm>
#include <cmath>

#include "core/data/text_util.h"

namespace pellmark {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length n must already be validated. The lead byte keeps its low bits (0x7F >> n), and each
// continuation byte adds six more. Example: "é" is C3 A9 with n = 2; 0xC3 & 0x1F = 3, and (3 << 6)
// | 0x29 = 0xE9.
uint32_t CodePointOf(std::string_view t, size_t n) {
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(t[i])); };
  if (n == 1) return b(0);
  uint32_t cp = b(0) & (0x7Fu >> n);
  for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (b(i) & 0x3F);
  return cp;
}

// Byte offsets where the code points of a valid UTF-8 text begin, and its end.
std::vector<size_t> CodePointStarts(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a code point; every other byte starts one. The final size
  // entry lets starts[count] cut after count code points. Example: "aé" gives {0, 1, 3}.
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// Only ASCII letters are folded; any other bytes must match exactly.
bool SameAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Only spaces are trimmed; tabs and other blanks stay.
std::string TrimBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

}  // namespace

std::string DisplayText(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  // A sequence length of 0 is treated as invalid. Such a byte becomes one U+FFFD and decoding
  // resumes at the next byte. C0 controls (tab and newline included), DEL and the C1 range are
  // replaced as well.
  for (size_t i = 0; i < t.size();) {
    const size_t n = Utf8SequenceLength(t.substr(i, 4));
    const uint32_t cp = n == 0 ? 0xFFFD : CodePointOf(t.substr(i), n);
    if (n == 0 || cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xFFFE || cp == 0xFFFF)
      out += Replacement;
    else
      out.append(t.substr(i, n));
    i += n == 0 ? 1 : n;
  }
  return out;
}

std::string TTextFit::Shorten(const std::string& text, double room) const {
  if (Width(text) <= room) return text;
  const std::vector<size_t> starts = CodePointStarts(text);
  // candidate(count) is the first count code points with trailing spaces dropped, plus the
  // ellipsis. candidate(0) is the ellipsis alone and is accepted without measuring.
  auto candidate = [&](size_t count) {
    std::string s = text.substr(0, starts[count]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s + std::string(Ellipsis);
  };
  // The widest start that fits, by halving: widths grow with the number of code points.
  size_t lo = 0, hi = starts.size() - 1;  // candidate(lo) is the answer so far
  // Invariant: candidate(lo) is accepted, and hi is either too wide or the whole text, which was
  // already found too wide. Example with 8 code points where 3 fit: mid 4 fails so hi = 4; mid 2
  // fits so lo = 2; mid 3 fits so lo = 3; the result is 3 code points plus the ellipsis.
  while (lo + 1 < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (Width(candidate(mid)) <= room)
      lo = mid;
    else
      hi = mid;
  }
  return candidate(lo);
}

TTextFit::TWrapped TTextFit::Wrap(const std::string& text, double room, int maxLines) const {
  TWrapped out;
  const std::string whole = TrimBlanks(text);
  if (whole.empty() || maxLines <= 0) return out;
  if (Width(whole) <= room) {
    out.Lines.push_back(whole);
    return out;
  }
  // Words are split at single spaces; the empty words left by runs of spaces are dropped.
  std::vector<std::string_view> words;
  for (std::string_view rest = whole; !rest.empty();) {
    const size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    if (!word.empty()) words.push_back(word);
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  size_t w = 0;
  while (w < words.size()) {
    // This is checked before the line is pushed, so with maxLines 1 the first line is already the
    // last.
    const bool lastLine = static_cast<int>(out.Lines.size()) == maxLines - 1;
    std::string line(words[w]);
    // Each line starts with one word even when that word is too wide; this guarantees progress,
    // and Shorten then cuts the word.
    if (Width(line) > room) out.WordTooLong = true;
    ++w;
    // Words join the line while it fits.
    while (w < words.size()) {
      std::string longer = line + " " + std::string(words[w]);
      if (Width(longer) > room) break;
      line = std::move(longer);
      ++w;
    }
    if (lastLine && w < words.size()) {
      // The last line holds the rest, cut to fit.
      for (; w < words.size(); ++w) line += " " + std::string(words[w]);
    }
    // The last allowed line takes every remaining word, so at most maxLines lines are pushed, and
    // Shorten cuts that overflowing line.
    out.Lines.push_back(Shorten(line, room));
  }
  return out;
}

std::vector<std::string> SplitCaptions(std::string_view captions) {
  std::vector<std::string> out;
  for (std::string_view part : SplitText(captions, '|')) out.emplace_back(Trim(part));
  return out;
}

// Only styles below both SlotCount and the number of configured styles count. The first subgroup
// in a style supplies the name. Any differently named subgroup (ASCII case ignored) cancels the
// row, and so does an empty name. Example: "Control" and "control" in style 0 give one row,
// "Control".
std::vector<TLegendEntry> LegendEntries(const TGroupDataSets& data, const TPlotSettings& settings) {
  std::vector<TLegendEntry> entries;
  const int styles = std::min(data.SlotCount, static_cast<int>(settings.SubgroupStyles.size()));
  for (int style = 0; style < styles; ++style) {
    if (settings.SubgroupStyles[static_cast<size_t>(style)].Hidden) continue;
    const std::string* name = nullptr;
    bool one = true;
    for (const TSubgroupDataSets& sg : data.Subgroups) {
      if (StyleIndexOfSlot(sg.Slot) != style) continue;
      if (!name)
        name = &sg.Name;
      else if (!SameAsciiNoCase(*name, sg.Name))
        one = false;
    }
    if (name && one && !name->empty()) entries.push_back({style, DisplayText(*name)});
  }
  if (settings.ColorBy == TColorBy::Repeat) {
    // The points wear their repeat's colour, not their kind's: a kind's row shows its shape in
    // the palette's black, so that no colour in the legend is missing from the chart.
    for (TLegendEntry& e : entries) e.Repeat = ShapeOnlyRepeat;
  }
  // The shape is the lowest visible style in use. The repeat rows count up to the largest
  // RepeatCount, capped at RepeatColorCount. A text-only row with Style -1 follows when repeats
  // exceed the cap.
  if (settings.ColorBy == TColorBy::Repeat) {
    int32_t shape = -1, repeats = 0;
    for (const TSubgroupDataSets& sg : data.Subgroups) {
      const int style = StyleIndexOfSlot(sg.Slot);
      // Subgroups that map outside the considered styles, or to a hidden style, neither choose the
      // shape nor raise the repeat count.
      if (style < 0 || style >= styles ||
          settings.SubgroupStyles[static_cast<size_t>(style)].Hidden)
        continue;
      if (shape < 0 || style < shape) shape = style;
      repeats = std::max(repeats, sg.RepeatCount);
    }
    if (shape >= 0) {
      for (int32_t r = 0; r < std::min(repeats, RepeatColorCount); ++r)
        entries.push_back({shape, "Repeat " + std::to_string(r + 1), r});
      if (repeats > RepeatColorCount)
        entries.push_back(
            {-1, "Repeat " + std::to_string(RepeatColorCount + 1) + " and more share colours"});
    }
  }
  return entries;
}

TTextExtent TurnedTextExtent(double w, double h, int align, double angle) {
  // The box's corners are x0..x0+w by -h/2..h/2 around the anchor. Each corner is rotated and the
  // bounds are taken. Example: w 10, h 4, align 0, angle 90 gives Left -2, Right 2, Top 0, Bottom
  // 10.
  const double x0 = align == 0 ? 0.0 : align == 1 ? -w / 2 : -w;
  const double a = angle * (3.14159265358979323846 / 180.0);
  const double c = std::cos(a), s = std::sin(a);
  // The sentinels guarantee that the first corner sets all four bounds.
  TTextExtent e{1e300, -1e300, 1e300, -1e300};
  for (double x : {x0, x0 + w}) {
    for (double y : {-h / 2, h / 2}) {
      const double tx = x * c - y * s, ty = x * s + y * c;
      e.Left = std::min(e.Left, tx);
      e.Right = std::max(e.Right, tx);
      e.Top = std::min(e.Top, ty);
      e.Bottom = std::max(e.Bottom, ty);
    }
  }
  return e;
}

}  // namespace pellmark
