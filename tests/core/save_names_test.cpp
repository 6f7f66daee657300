// The save dialog's rules: names proposed per button, the format of a confirmed name.
#include "core/files/save_names.h"

#include <gtest/gtest.h>

#include "core/data/csv.h"

using namespace pellmark;

// The button's extension replaces only the last extension of the file part: "fig.v2.tiff" keeps
// "fig.v2", a dot in a folder name is not an extension, and an empty name becomes Untitled.
TEST(SaveNames, ProposedNameFollowsTheButton) {
  EXPECT_EQ(ProposedFileName("", SvgFilterIndex), "Untitled.svg");
  EXPECT_EQ(ProposedFileName("", PngFilterIndex), "Untitled.png");
  EXPECT_EQ(ProposedFileName("a.svg", PngFilterIndex), "a.png");
  EXPECT_EQ(ProposedFileName("b", SvgFilterIndex), "b.svg");
  EXPECT_EQ(ProposedFileName("fig.v2.tiff", SvgFilterIndex), "fig.v2.svg");
  EXPECT_EQ(ProposedFileName("/home/u/my.charts/fig", PngFilterIndex), "/home/u/my.charts/fig.png");
  EXPECT_EQ(ProposedFileName("fig.png", SessionFilterIndex), "fig.pellmark");
  EXPECT_EQ(ProposedFileName("", SessionFilterIndex), "Untitled.pellmark");
}

// A typed name without an extension is written as the type the user saw: the selected file
// type's, or the button's when "All files" is selected; never SVG behind a "Save PNG".
TEST(SaveNames, NameWithoutExtensionTakesTheTypesExtension) {
  // Filter index n is SaveFilters()[n - 1], so 3 gives .tif, 4 .jpg, 5 .pdf and 6 the session; 7
  // is "All files", which falls back to the button's filter passed as proposed.
  struct Case {
    std::string typed;
    int selected, proposed;
    std::string named;
    TImageFormat format;
  } cases[] = {
      {"/d/figure3", PngFilterIndex, PngFilterIndex, "/d/figure3.png", TImageFormat::Png},
      {"/d/figure3", 5, PngFilterIndex, "/d/figure3.pdf", TImageFormat::Pdf},
      {"/d/figure3", 3, SvgFilterIndex, "/d/figure3.tif", TImageFormat::Tiff},
      {"/d/figure3", 4, SvgFilterIndex, "/d/figure3.jpg", TImageFormat::Jpeg},
      {"/d/figure3", 7, PngFilterIndex, "/d/figure3.png", TImageFormat::Png},
      {"/d/figure3", 7, SvgFilterIndex, "/d/figure3.svg", TImageFormat::Svg},
      {"/d/figure3", SessionFilterIndex, SvgFilterIndex, "/d/figure3.pellmark",
       TImageFormat::Session},
      {"/my.d/figure3", PngFilterIndex, PngFilterIndex, "/my.d/figure3.png", TImageFormat::Png},
      {"/d/figure3.svg", PngFilterIndex, PngFilterIndex, "/d/figure3.svg", TImageFormat::Svg},
      {"/d/b.txt", PngFilterIndex, PngFilterIndex, "/d/b.txt", TImageFormat::Svg},
      {"/d/", PngFilterIndex, PngFilterIndex, "/d/", TImageFormat::Svg},
  };
  for (const Case& c : cases) {
    // An extension is added only when the typed name has none; "/d/b.txt" keeps its unknown
    // extension, and a path ending in "/" is left as typed.
    std::string name = WithTypeExtension(c.typed, c.selected, c.proposed);
    EXPECT_EQ(name, c.named) << c.typed << " " << c.selected;
    // The name is checked before FormatForFileName, which may rewrite it; an unknown extension or
    // none yields Svg.
    EXPECT_EQ(FormatForFileName(name), c.format) << c.typed << " " << c.selected;
  }
  // 0 and 8 lie outside the seven filters, and 7 ("*.*") has no extension of its own, so all three
  // give an empty string.
  EXPECT_EQ(FilterExtension(3), ".tif");
  EXPECT_EQ(FilterExtension(7), "");
  EXPECT_EQ(FilterExtension(0), "");
  EXPECT_EQ(FilterExtension(8), "");
}

TEST(SaveNames, FormatByTheLowerCasedExtension) {
  struct Case {
    std::string name;
    TImageFormat format;
    std::string written;
  } cases[] = {
      {"a.png", TImageFormat::Png, "a.png"},
      {"b.JPG", TImageFormat::Jpeg, "b.JPG"},
      {"c.jpeg", TImageFormat::Jpeg, "c.jpeg"},
      {"d.tif", TImageFormat::Tiff, "d.tif"},
      {"e.TIFF", TImageFormat::Tiff, "e.TIFF"},
      {"f.pdf", TImageFormat::Pdf, "f.pdf"},
      {"g.svg", TImageFormat::Svg, "g.svg"},
      {"b.txt", TImageFormat::Svg, "b.svg"},
      {"noext", TImageFormat::Svg, "noext.svg"},
      {"/x.d/fig", TImageFormat::Svg, "/x.d/fig.svg"},
      {"/x/.png", TImageFormat::Png, "/x/.png"},
      {"s.Pellmark", TImageFormat::Session, "s.Pellmark"},
      {"out/", TImageFormat::Svg, "out/"},
  };
  for (Case c : cases) {
    std::string name = c.name;
    // The extension is lower-cased only to choose the format; a known extension keeps the name's
    // own case. An unknown one is replaced by ".svg" and a missing one gets ".svg" appended, while
    // "/x/.png" counts as PNG.
    EXPECT_EQ(FormatForFileName(name), c.format) << c.name;
    EXPECT_EQ(name, c.written) << c.name;
  }
  // The session dialog writes a session for a name of no known type.
  std::string name = "notes.txt";
  // With Session as the fallback, "notes.txt" becomes "notes.pellmark", but a known extension such
  // as ".PNG" still decides the format.
  EXPECT_EQ(FormatForFileName(name, TImageFormat::Session), TImageFormat::Session);
  EXPECT_EQ(name, "notes.pellmark");
  name = "fig.PNG";
  EXPECT_EQ(FormatForFileName(name, TImageFormat::Session), TImageFormat::Png);
  EXPECT_EQ(name, "fig.PNG");
}

TEST(SaveNames, FolderAndNameParts) {
  EXPECT_EQ(FolderPrefixOf("/home/u/charts/a.svg"), "/home/u/charts/");
  EXPECT_EQ(FileNameOf("/home/u/charts/a.svg"), "a.svg");
  EXPECT_EQ(FolderPrefixOf("a.svg"), "");
  EXPECT_EQ(FileNameOf("a.svg"), "a.svg");
  // The only dot is in the folder, so the file part has no extension.
  EXPECT_EQ(ExtensionOf("/a.b/c"), "");
  // The folder to open, where the prefix keeps its "/" and is empty for a bare name.
  EXPECT_EQ(DirectoryOf("/home/u/charts/a.svg"), "/home/u/charts");
  EXPECT_EQ(DirectoryOf("a.svg"), ".");
  EXPECT_EQ(DirectoryOf("/a.svg"), "/");
  EXPECT_EQ(FolderPrefixOf("/a.svg"), "/");
  // Seven filters, from SVG at position 0 to "*.*" at 6, which matches the 1-based filter indexes
  // above.
  ASSERT_EQ(SaveFilters().size(), 7u);
  EXPECT_EQ(SaveFilters()[0].first, "Scalable Vector Graphics files (*.svg)");
  EXPECT_EQ(SaveFilters()[4].first, "PDF files (*.pdf)");
  EXPECT_EQ(SaveFilters()[5].first, "Pellmark session (*.pellmark)");
  EXPECT_EQ(SaveFilters()[6].second, "*.*");
}

// One table of extensions for what is read and what is written.
TEST(SaveNames, FileKindsByExtension) {
  // The kind comes from the last extension of the file part in any case: "figure.pellmark.svg" is
  // Svg, "dir.csv/data" is Text, a bare ".csv" is Csv, and any name without a known extension is
  // Text.
  const std::pair<const char*, TFileKind> cases[] = {
      {"a/b.CSV", TFileKind::Csv},        {".csv", TFileKind::Csv},
      {"x.Pellmark", TFileKind::Session}, {"figure.pellmark.svg", TFileKind::Svg},
      {"a.tiff", TFileKind::Tiff},        {"a.JPG", TFileKind::Jpeg},
      {"data.tsv", TFileKind::Text},      {"data", TFileKind::Text},
      {"dir.csv/data", TFileKind::Text},  {"pellmark", TFileKind::Text},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(FileKindOf(name), kind) << name;
  EXPECT_TRUE(IsCsvFileName("A.Csv"));
  TImageFormat format{};
  // The Csv kind has no image format and returns false, while Session maps to the session format.
  EXPECT_FALSE(ImageFormatOf(TFileKind::Csv, format));
  EXPECT_TRUE(ImageFormatOf(TFileKind::Session, format));
  EXPECT_EQ(format, TImageFormat::Session);
}

// The command line's --format: a format by its name or extension, nothing else.
TEST(SaveNames, FormatByName) {
  // Names match in any letter case, and both "tif" and "tiff", "jpg" and "jpeg" are taken.
  const std::pair<const char*, TImageFormat> known[] = {
      {"svg", TImageFormat::Svg},          {"SVG", TImageFormat::Svg},
      {"png", TImageFormat::Png},          {"tif", TImageFormat::Tiff},
      {"tiff", TImageFormat::Tiff},        {"jpg", TImageFormat::Jpeg},
      {"Jpeg", TImageFormat::Jpeg},        {"pdf", TImageFormat::Pdf},
      {"pellmark", TImageFormat::Session},
  };
  for (const auto& [name, format] : known) {
    TImageFormat f{};
    EXPECT_TRUE(FormatByName(name, f)) << name;
    EXPECT_EQ(f, format) << name;
  }
  // A leading dot, a path, a file name, an empty string or an unknown name are all refused.
  for (const char* name : {"", "gif", "txt", ".png", "x.png", "a/png", "svgz"}) {
    TImageFormat f{};
    EXPECT_FALSE(FormatByName(name, f)) << name;
  }
}
