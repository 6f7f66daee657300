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
  return std::string(fileName.substr(0, fileName.size() - ExtensionOf(fileName).size()));
}
}  // namespace

std::string ProposedFileName(std::string_view currentName, int filterIndex) {
  const char* ext = filterIndex == PngFilterIndex ? ".png" : ".svg";
  if (currentName.empty()) return std::string("Untitled") + ext;
  return WithoutExtension(currentName) + ext;
}

bool ImageFormatOf(TFileKind kind, TImageFormat& format) {
  static constexpr std::pair<TFileKind, TImageFormat> written[] = {
      {TFileKind::Svg, TImageFormat::Svg},   {TFileKind::Png, TImageFormat::Png},
      {TFileKind::Tiff, TImageFormat::Tiff}, {TFileKind::Jpeg, TImageFormat::Jpeg},
      {TFileKind::Pdf, TImageFormat::Pdf},   {TFileKind::Session, TImageFormat::Session},
  };
  for (const auto& [k, f] : written) {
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

TImageFormat FormatForFileName(std::string& fileName) {
  TImageFormat format = TImageFormat::Svg;
  if (ImageFormatOf(FileKindOf(fileName), format)) return format;
  // A name that ends in a folder stays as it is, for the save to refuse; no hidden ".svg".
  if (!FileNameOf(fileName).empty()) fileName = WithoutExtension(fileName) + ".svg";
  return TImageFormat::Svg;
}

}  // namespace pellmark
