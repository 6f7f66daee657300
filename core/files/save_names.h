#pragma once
// The rules of the save dialog that need no window: the file types offered, the name proposed
// for each button, and the format a confirmed name is written in.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/file_kinds.h"

namespace pellmark {

// What a confirmed name is written as; Session is the .pellmark file of data and panel.
enum class TImageFormat { Svg, Png, Tiff, Jpeg, Pdf, Session };
// The format a file kind is written in; false for the kinds that are input only (text, CSV).
bool ImageFormatOf(TFileKind kind, TImageFormat& format);

// The dialog's file types as (description, patterns separated by ';'), index 1 first.
const std::vector<std::pair<std::string, std::string>>& SaveFilters();
inline constexpr int SvgFilterIndex = 1;
inline constexpr int PngFilterIndex = 2;
inline constexpr int SessionFilterIndex = 6;
// The extension a file type stands for, dot included: its first pattern's ("*.tif" of TIFF);
// empty for "All files" and for an index out of range.
std::string FilterExtension(int filterIndex);

// The name the dialog proposes: the name it holds with its extension replaced by the one of
// the button's file type (".svg" where that has none), or "Untitled" with that extension.
std::string ProposedFileName(std::string_view currentName, int filterIndex);

// A confirmed name without an extension gets the one of the file type selected in the dialog,
// or, when that is "All files", the one the dialog proposed (the button's). A name with an
// extension, or one that ends in a folder, stays as it is.
std::string WithTypeExtension(std::string_view fileName, int selectedFilterIndex,
                              int proposedFilterIndex);

// A format by its name or extension without the dot, any letter case: svg, png, tif, tiff,
// jpg, jpeg, pdf, pellmark. False for any other text.
bool FormatByName(std::string_view name, TImageFormat& format);

// The format for a confirmed name by its lower-cased extension, whatever filter was chosen.
// A name that is no image, PDF or session name is written in the fallback format (SVG for the
// image dialog, a session for the session dialog) and gets that format's extension.
TImageFormat FormatForFileName(std::string& fileName, TImageFormat fallback = TImageFormat::Svg);

// Raster files are Width x Height x dpi / 96 pixels (image units are 1/96 inch) and say dpi
// in their metadata, so that they print at the chart's size. The default is twice the chart's
// size, 192 dpi.
inline constexpr int DefaultRasterDpi = 192;
inline constexpr int MinRasterDpi = 72, MaxRasterDpi = 2400;
// More pixels than this are refused: the image alone would take 600 MB.
inline constexpr long long MaxRasterPixels = 150'000'000;

}  // namespace pellmark
