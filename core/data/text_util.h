#pragma once
// Text helpers of the input parser. Cells are views into the caller's text: splitting copies
// nothing, so a line is cut and its cells converted exactly once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/format.h"

namespace pellmark {

using TStringViews = std::vector<std::string_view>;

// Cuts text at every delimiter: n delimiters give n + 1 parts (an empty text gives one empty
// part). Quote characters have no meaning. The parts view into text.
TStringViews SplitText(std::string_view text, char delimiter);
void SplitText(std::string_view text, char delimiter, TStringViews& parts);  // reuses parts

// Removes leading and trailing characters whose code is 32 or less.
std::string_view Trim(std::string_view s);
void TrimAll(TStringViews& parts);

// Lines as a text box splits them: LF, CR LF and CR each end a line; a final line end adds
// no empty line. An empty text has no lines.
TStringViews SplitLines(std::string_view text);

// A decimal number in the user's format: optional sign, digits with at most one decimal
// separator, optional exponent; blanks around it; one trailing "%" is ignored (12.5% is 12.5).
// With a comma separator a full stop is read as a separator too. Rejects infinities, NaN and
// values beyond the double range (1e400).
bool TryParseNumber(std::string_view text, double& value, TFormatSettings fs = FullStop);

bool AllNumbers(const TStringViews& parts, TFormatSettings fs = FullStop);
bool AllEmpty(const TStringViews& parts);
// True when every non-empty part starts with prefix; empty parts are allowed only with
// allowEmpty; ignoreCase compares ASCII letters without regard to case.
bool AllStartWith(const TStringViews& parts, std::string_view prefix, bool allowEmpty,
                  bool ignoreCase);
// True for well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates,
// nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The length of the well-formed UTF-8 sequence at the start of text, 0 when there is none.
size_t Utf8SequenceLength(std::string_view text);
void AppendUtf8(std::string& out, uint32_t codePoint);

// Text for a terminal: control characters (C0, DEL, C1) and bytes that are not UTF-8 are
// shown escaped as \xHH, so that data cannot send escape sequences to the user's terminal.
std::string TerminalSafe(std::string_view text);

// ASCII letter case: names, extensions, keywords and list items compare without it; other
// bytes (UTF-8 included) compare as they are.
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
std::string LowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// 0..15 for a hexadecimal digit in either case, -1 for any other character.
int HexDigitValue(char c);

// Colours as text: "#RRGGBB" (opaque) or "#AARRGGBB", hex digits in either case. False for
// anything else.
bool ParseHexColor(std::string_view text, uint32_t& argb);
// "#AARRGGBB" in capitals.
std::string HexColorText(uint32_t argb);

// text in double quotes, as messages name a value.
std::string QuotedText(std::string_view text);

// Appends text wrapped at width (in characters), the lines after the first indented by indent;
// column is where the text starts on the first line. Breaks at blanks only. Ends the line.
void AppendWrapped(std::string& out, std::string_view text, size_t column, size_t indent,
                   size_t width = 92);

// Index of the first part equal to text without regard to ASCII letter case, -1 if none.
int IndexOfText(const std::vector<std::string>& parts, std::string_view text);
int AppendPart(std::vector<std::string>& parts, std::string_view text);

}  // namespace pellmark
