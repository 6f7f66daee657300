/*
 * Maps a file name to its kind by looking up its extension in the shared table, ignoring ASCII
 * letter case, and splits paths at the last "/" into folder, name and extension; a name with no
 * listed extension counts as Text.
 */
#include "core/data/file_kinds.h"

#include "core/data/text_util.h"

namespace pellmark {

bool FileKindOfExtension(std::string_view extension, TFileKind& kind) {
  for (const TFileExtension& e : FileExtensions) {
    if (!EqualsNoCase(e.Extension, extension)) continue;
    kind = e.Kind;
    return true;
  }
  return false;
}

TFileKind FileKindOf(std::string_view fileName) {
  const std::string ext = ExtensionOf(fileName);
  TFileKind kind = TFileKind::Text;
  // ExtensionOf keeps the dot, which substr(1) drops; a failed lookup leaves kind as Text.
  // Example: "a/b.PNG" gives ".PNG", then "PNG", then Png.
  if (!ext.empty()) FileKindOfExtension(std::string_view(ext).substr(1), kind);
  return kind;
}

std::string ExtensionOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder name, so "x.d/file" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(fileName.substr(dot));
}

std::string FolderPrefixOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(fileName.substr(0, slash + 1));
}

std::string FileNameOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string DirectoryOf(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  // Without this case "/f" would yield an empty folder rather than the root.
  if (slash == 0) return "/";
  return std::string(fileName.substr(0, slash));
}

}  // namespace pellmark
