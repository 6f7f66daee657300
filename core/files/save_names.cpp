/*
 * Holds the save dialog's naming rules, none of which need a window: the list of file types, the
 * extension each type stands for, the name proposed when a type's button is pressed, and the
 * format that a confirmed name is written in. FilterExtension takes a 1-based dialog index and
 * turns it into an extension, which ProposedFileName and WithTypeExtension then put on names.
 * ImageFormatOf maps a file kind to the format it is written in, and FormatByName and
 * FormatForFileName both build on it. FormatForFileName can rewrite the caller's name in place.
 */
#include "core/files/save_names.h"

namespace pellmark {

const std::vector<std::pair<std::string, std::string>>& SaveFilters() {
  static const std::vector<std::pair<std::string, std::string>> filters = {
      {"Scalable Vector Graphics files (*.svg)", "*.svg"},
      {"Portable Network Graphics files (*.png)", "*.png"},
      {"TIFF files (*.tif; *.tiff)", "*.tif;*.tiff"},
      {"JPEG files (*.jpg; *.jpeg)", "*.jpg;*.jpeg"},
      {"PDF files (*.pdf)", "*.pdf"},
      {"Pellmark session (*.pellmark)", "*.pellmark"},
      {"All files (*.*)", "*.*"},
  };
  return filters;
}

namespace {
std::string WithoutExtension(std::string_view fileName) {
  // Cuts off as many trailing characters as ExtensionOf reports, so "chart.png" loses ".png" and a
  // name without an extension stays whole.
  return std::string(fileName.substr(0, fileName.size() - ExtensionOf(fileName).size()));
}
}  // namespace

std::string FilterExtension(int filterIndex) {
  const auto& filters = SaveFilters();
  // Indices count from 1, the way the dialog numbers its types, so 0 and anything past the last
  // entry give no extension.
  if (filterIndex < 1 || static_cast<size_t>(filterIndex) > filters.size()) return {};
  const std::string& patterns = filters[static_cast<size_t>(filterIndex) - 1].second;
  // Only the first pattern counts: for index 3, "*.tif;*.tiff" gives "*.tif", and the substr below
  // returns ".tif".
  const std::string first = patterns.substr(0, patterns.find(';'));
  // Drops "*.*" and anything not shaped like "*.x", so "All files" yields an empty string.
  if (first.size() < 3 || first.compare(0, 2, "*.") != 0 || first == "*.*") return {};
  return first.substr(1);
}

std::string ProposedFileName(std::string_view currentName, int filterIndex) {
  std::string ext = FilterExtension(filterIndex);
  if (ext.empty()) ext = ".svg";
  if (currentName.empty()) return "Untitled" + ext;
  // For "chart.png" and index 5 (PDF), this gives "chart.pdf".
  return WithoutExtension(currentName) + ext;
}

bool ImageFormatOf(TFileKind kind, TImageFormat& format) {
  static constexpr std::pair<TFileKind, TImageFormat> written[] = {
      {TFileKind::Svg, TImageFormat::Svg},   {TFileKind::Png, TImageFormat::Png},
      {TFileKind::Tiff, TImageFormat::Tiff}, {TFileKind::Jpeg, TImageFormat::Jpeg},
      {TFileKind::Pdf, TImageFormat::Pdf},   {TFileKind::Session, TImageFormat::Session},
  };
  for (const auto& [k, f] : written) {
    // A linear search of the table; format is written only on a match and is left as it was when
    // false is returned.
    if (k != kind) continue;
    format = f;
    return true;
  }
  return false;  // text and CSV are read, never written
}

bool FormatByName(std::string_view name, TImageFormat& format) {
  TFileKind kind{};
  return FileKindOfExtension(name, kind) && ImageFormatOf(kind, format);
}

std::string WithTypeExtension(std::string_view fileName, int selectedFilterIndex,
                              int proposedFilterIndex) {
  // A name that ends in a folder, or one that already has an extension, is passed back exactly as
  // it came in.
  if (FileNameOf(fileName).empty() || !ExtensionOf(fileName).empty()) return std::string(fileName);
  std::string ext = FilterExtension(selectedFilterIndex);
  if (ext.empty()) ext = FilterExtension(proposedFilterIndex);
  if (ext.empty()) ext = ".svg";
  return std::string(fileName) + ext;
}

TImageFormat FormatForFileName(std::string& fileName, TImageFormat fallback) {
  TImageFormat format = TImageFormat::Svg;
  // A name whose kind is written keeps its name; otherwise any fallback other than Session gives
  // SVG, so "notes.csv" becomes "notes.svg" and SVG is returned.
  if (ImageFormatOf(FileKindOf(fileName), format)) return format;
  // A name that ends in a folder stays as it is, for the save to refuse; no hidden extension.
  const bool session = fallback == TImageFormat::Session;
  if (!FileNameOf(fileName).empty())
    fileName = WithoutExtension(fileName) + (session ? ".pellmark" : ".svg");
  return session ? TImageFormat::Session : TImageFormat::Svg;
}

}  // namespace pellmark
