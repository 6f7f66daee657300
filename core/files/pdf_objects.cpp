/*
 * Writes the PDF file format itself: numbers and strings in PDF syntax, zlib-compressed streams,
 * and the numbered objects that become the file. Callers reserve or add objects in any order, can
 * fill a reserved number later with Set, and then call File once to get the header, every object,
 * the cross-reference table and the trailer. An object number is its index in objects_ plus one,
 * and File records each object's byte offset so the table can point at it.
 */
#include "core/files/pdf_objects.h"

#include <zlib.h>

#include <charconv>
#include <stdexcept>
#include <utility>

#include "core/data/format.h"

namespace pellmark {

void AppendNumbers(std::string& s, std::initializer_list<double> values) {
  for (double v : values) {
    AppendFixed3(s, v);
    s += ' ';
  }
}

void AppendHex4(std::string& s, unsigned v) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) s += kHex[(v >> shift) & 15];
}

std::string PdfString(std::string_view text) {
  std::string s = "(";
  for (char c : text) {
    // The backslash goes in before the character, so "a(b" becomes (a\(b); the delimiters are
    // printable and so still pass the test below.
    if (c == '(' || c == ')' || c == '\\') s += '\\';
    if (c >= ' ' && c < 127) s += c;
  }
  return s + ")";
}

std::string PdfTextString(std::u16string_view text) {
  std::string s = "<FEFF";
  s.reserve(6 + 4 * text.size());
  for (char16_t unit : text) AppendHex4(s, unit);
  return s + ">";
}

std::string Deflate(std::string_view data) {
  // compressBound gives the largest output deflate can produce, so compress2 never runs out of
  // room; it then sets size to the bytes it actually wrote, and resize trims the rest.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("the PDF content could not be compressed");
  out.resize(size);
  return out;
}

int TPdfObjects::Reserve() {
  objects_.emplace_back();
  // The size after the push is the new number, so the first object is 1; number 0 is the free
  // entry at the head of the cross-reference table.
  return static_cast<int>(objects_.size());
}

void TPdfObjects::Set(int number, std::string body) {
  // Numbers must come from Reserve or Add, since number n is stored at index n - 1 and nothing is
  // checked.
  objects_[static_cast<size_t>(number - 1)] = std::move(body);
}

int TPdfObjects::Add(std::string body) {
  const int n = Reserve();
  Set(n, std::move(body));
  return n;
}

int TPdfObjects::AddStream(std::string_view dictionary, std::string_view data, bool compress) {
  const std::string packed = compress ? Deflate(data) : std::string(data);
  std::string body = "<< ";
  body += dictionary;
  body += " /Length ";
  // Length is the stored size, compressed when compress is set, because readers use it to find
  // where the stream's bytes end.
  AppendInt(body, static_cast<long long>(packed.size()));
  body += compress ? " /Filter /FlateDecode >>\nstream\n" : " >>\nstream\n";
  body += packed;
  body += "\nendstream";
  return Add(std::move(body));
}

std::string TPdfObjects::File(int catalog, int info, int minorVersion) const {
  std::string out = "%PDF-1.";
  AppendInt(out, minorVersion);
  out += "\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects_.size(); ++i) {
    // The offset is taken before the "n 0 obj" header, which is where a cross-reference entry must
    // point.
    offsets.push_back(out.size());
    AppendInt(out, static_cast<long long>(i + 1));
    out += " 0 obj\n";
    out += objects_[i];
    out += "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 ";
  // The count includes the free entry 0, so three objects give "0 4" here and /Size 4 in the
  // trailer.
  AppendInt(out, static_cast<long long>(objects_.size() + 1));
  out += "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(offset));
    // Each entry is exactly 20 bytes: a 10-digit zero-padded offset, so offset 15 becomes
    // "0000000015 00000 n \n".
    out.append(10 - static_cast<size_t>(res.ptr - buf), '0');
    out.append(buf, res.ptr);
    out += " 00000 n \n";
  }
  out += "trailer\n<< /Size ";
  AppendInt(out, static_cast<long long>(objects_.size() + 1));
  out += " /Root ";
  AppendInt(out, catalog);
  out += " 0 R /Info ";
  AppendInt(out, info);
  out += " 0 R >>\nstartxref\n";
  // startxref gives the byte offset of the "xref" keyword, taken before it was written.
  AppendInt(out, static_cast<long long>(xref));
  out += "\n%%EOF\n";
  return out;
}

}  // namespace pellmark
