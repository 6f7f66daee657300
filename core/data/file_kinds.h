#pragma once
// What a file is, by the extension of its name: the one table of extensions, for the input
// reader (CSV), the open routine (sessions), the save routine and `pellmark render` (chart
// formats). Names are bytes; extensions compare without regard to ASCII letter case.
#include <string>
#include <string_view>

namespace pellmark {

enum class TFileKind {
  Text,  // TAB-separated text as a spreadsheet copies it: any name not listed below
  Csv,
  Session,  // .pellmark: the input and every control
  Svg,
  Png,
  Tiff,
  Jpeg,
  Pdf,
};

struct TFileExtension {
  std::string_view Extension;  // without the dot, in lower case
  TFileKind Kind;
};
// Every extension with a meaning, the usual one of each kind first.
inline constexpr TFileExtension FileExtensions[] = {
    {"csv", TFileKind::Csv},  {"pellmark", TFileKind::Session}, {"svg", TFileKind::Svg},
    {"png", TFileKind::Png},  {"tif", TFileKind::Tiff},         {"tiff", TFileKind::Tiff},
    {"jpg", TFileKind::Jpeg}, {"jpeg", TFileKind::Jpeg},        {"pdf", TFileKind::Pdf},
};

// The kind of a name by its extension; Text for a name whose extension is not listed.
TFileKind FileKindOf(std::string_view fileName);
// The kind an extension without its dot stands for ("tif", "PNG"); false for none.
bool FileKindOfExtension(std::string_view extension, TFileKind& kind);

// The parts of a path. Each has its own contract:
// - ExtensionOf: from the last "." after the last "/", dot included; empty when none;
// - FolderPrefixOf: up to and including the last "/"; empty when there is none;
// - FileNameOf: what follows the last "/" (the whole name when there is none);
// - DirectoryOf: the folder as a path to open: without the final "/", "." for a bare name,
//   "/" for a name in the root.
std::string ExtensionOf(std::string_view fileName);
std::string FolderPrefixOf(std::string_view fileName);
std::string FileNameOf(std::string_view fileName);
std::string DirectoryOf(std::string_view fileName);

}  // namespace pellmark
