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

std::string ExtensionOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(fileName.substr(dot));
}

std::string FolderPartOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(fileName.substr(0, slash + 1));
}

std::string NamePartOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

namespace {
std::string WithoutExtension(std::string_view fileName) {
  return std::string(fileName.substr(0, fileName.size() - ExtensionOf(fileName).size()));
}
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

std::string FilterExtension(int filterIndex) {
  const auto& filters = SaveFilters();
  if (filterIndex < 1 || static_cast<size_t>(filterIndex) > filters.size()) return {};
  const std::string& patterns = filters[static_cast<size_t>(filterIndex) - 1].second;
  const std::string first = patterns.substr(0, patterns.find(';'));
  if (first.size() < 3 || first.compare(0, 2, "*.") != 0 || first == "*.*") return {};
  return first.substr(1);
}

std::string ProposedFileName(std::string_view currentName, int filterIndex) {
  std::string ext = FilterExtension(filterIndex);
  if (ext.empty()) ext = ".svg";
  if (currentName.empty()) return "Untitled" + ext;
  return WithoutExtension(currentName) + ext;
}

bool FormatByName(std::string_view name, TImageFormat& format) {
  if (name.empty() || name.find_first_of("./") != std::string_view::npos) return false;
  const std::string ext = "." + Lower(std::string(name));
  if (ext == ".svg") {
    format = TImageFormat::Svg;
    return true;
  }
  std::string probe = "x" + ext;
  format = FormatForFileName(probe);
  return format != TImageFormat::Svg;
}

std::string WithTypeExtension(std::string_view fileName, int selectedFilterIndex,
                              int proposedFilterIndex) {
  if (NamePartOf(fileName).empty() || !ExtensionOf(fileName).empty()) return std::string(fileName);
  std::string ext = FilterExtension(selectedFilterIndex);
  if (ext.empty()) ext = FilterExtension(proposedFilterIndex);
  if (ext.empty()) ext = ".svg";
  return std::string(fileName) + ext;
}

TImageFormat FormatForFileName(std::string& fileName, TImageFormat fallback) {
  const std::string ext = Lower(ExtensionOf(fileName));
  if (ext == ".png") return TImageFormat::Png;
  if (ext == ".tif" || ext == ".tiff") return TImageFormat::Tiff;
  if (ext == ".jpg" || ext == ".jpeg") return TImageFormat::Jpeg;
  if (ext == ".pdf") return TImageFormat::Pdf;
  if (ext == ".pellmark") return TImageFormat::Session;
  if (ext == ".svg") return TImageFormat::Svg;
  // A name that ends in a folder stays as it is, for the save to refuse; no hidden extension.
  const std::string written = fallback == TImageFormat::Session ? ".pellmark" : ".svg";
  if (!NamePartOf(fileName).empty()) fileName = WithoutExtension(fileName) + written;
  return fallback == TImageFormat::Session ? TImageFormat::Session : TImageFormat::Svg;
}

}  // namespace pellmark
