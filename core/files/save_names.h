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

// Until the window takes the new names: the folder prefix and the file name of a path.
inline std::string FolderPartOf(std::string_view fileName) { return FolderPrefixOf(fileName); }
inline std::string NamePartOf(std::string_view fileName) { return FileNameOf(fileName); }

// The name the dialog proposes: the name it holds with its extension replaced by the button's
// (".png" for the PNG filter index, ".svg" otherwise), or "Untitled" with that extension.
std::string ProposedFileName(std::string_view currentName, int filterIndex);

// A format by its name or extension without the dot, any letter case: svg, png, tif, tiff,
// jpg, jpeg, pdf, pellmark. False for any other text.
bool FormatByName(std::string_view name, TImageFormat& format);

// The format for a confirmed name by its lower-cased extension, whatever filter was chosen.
// A name that is no raster, PDF or session name is written as SVG and gets the extension ".svg".
TImageFormat FormatForFileName(std::string& fileName);

// Raster files are Width x Height x dpi / 96 pixels (image units are 1/96 inch) and say dpi
// in their metadata, so that they print at the chart's size. The default is twice the chart's
// size, 192 dpi.
inline constexpr int DefaultRasterDpi = 192;
inline constexpr int MinRasterDpi = 72, MaxRasterDpi = 2400;
// More pixels than this are refused: the image alone would take 600 MB.
inline constexpr long long MaxRasterPixels = 150'000'000;

}  // namespace pellmark
