#include "core/data/input_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/data/text_util.h"

namespace pellmark {

namespace {

[[noreturn]] void Fail(const std::string& name, const std::string& reason) {
  throw TInputError("cannot read " + name + ": " + reason);
}

[[noreturn]] void TooLarge(const std::string& name, size_t maxBytes) {
  throw TInputTooLarge("cannot read " + name + ": it is larger than " + std::to_string(maxBytes) +
                       " bytes");
}

// Closes the descriptor it opened on every way out.
class TFile {
 public:
  explicit TFile(int fd) : fd_(fd) {}
  ~TFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Windows-1252 where it differs from Latin-1: the printable characters of 0x80..0x9F; the five
// codes it leaves free keep their C1 meaning, as the usual decoders do.
constexpr uint16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string FromWindows1252(std::string_view bytes) {
  // The UTF-8 of each byte from 0x80 up, and the exact size of the text, so that the text
  // is written once into a buffer of its own size.
  struct TCode {
    char Bytes[3];
    uint8_t Size;
  };
  static const std::array<TCode, 128> codes = [] {
    std::array<TCode, 128> t{};
    for (unsigned c = 0x80; c < 0x100; ++c) {
      std::string u;
      AppendUtf8(u, c < 0xA0 ? Windows1252High[c - 0x80] : c);
      TCode& code = t[c - 0x80];
      code.Size = static_cast<uint8_t>(u.size());
      std::memcpy(code.Bytes, u.data(), u.size());
    }
    return t;
  }();
  size_t size = bytes.size();
  for (const char ch : bytes)
    if (static_cast<unsigned char>(ch) >= 0x80)
      size += codes[static_cast<unsigned char>(ch) - 0x80].Size - 1u;
  std::string out(size, '\0');
  char* o = out.data();
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      *o++ = ch;
    } else {
      const TCode& code = codes[c - 0x80];
      std::memcpy(o, code.Bytes, code.Size);
      o += code.Size;
    }
  }
  return out;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  constexpr uint32_t Replacement = 0xFFFD;
  std::string out;
  out.reserve(bytes.size() / 2 + bytes.size() / 4);
  const auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? static_cast<uint32_t>(a << 8 | b) : static_cast<uint32_t>(b << 8 | a);
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? Replacement : u);
  }
  return out;
}

}  // namespace

std::string ReadInputFrom(int fd, const std::string& name, size_t maxBytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail(name, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) Fail(name, "it is a folder");
  const bool sized = S_ISREG(st.st_mode) && st.st_size > 0;
  if (sized && static_cast<uint64_t>(st.st_size) > maxBytes) TooLarge(name, maxBytes);
  std::string text;
  try {
    // A regular file tells its size: one buffer of exactly that size, and one byte more to
    // notice a file that grows meanwhile. Pipes and devices grow the buffer as they go.
    if (sized) text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    for (;;) {
      if (text.size() == used) {
        if (used > maxBytes) TooLarge(name, maxBytes);
        // Never more than one byte beyond the limit: enough to know it was passed.
        const size_t limit = maxBytes < text.max_size() ? maxBytes + 1 : text.max_size();
        text.resize(std::min(std::max<size_t>(2 * text.size(), used + 65536), limit));
      }
      const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(name, std::strerror(errno));
      }
      used += static_cast<size_t>(n);
    }
    if (used > maxBytes) TooLarge(name, maxBytes);
    text.resize(used);
  } catch (const std::bad_alloc&) {
    Fail(name, "not enough memory for the whole input");
  } catch (const std::length_error&) {
    Fail(name, "not enough memory for the whole input");
  }
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

std::string ReadInput(const std::string& name, size_t maxBytes) {
  if (name == "-") return ReadInputFrom(STDIN_FILENO, "standard input", maxBytes);
  const TFile file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Fd() < 0) Fail(name, std::strerror(errno));
  return ReadInputFrom(file.Fd(), name, maxBytes);
}

TDecodedText DecodeText(std::string bytes) {
  TDecodedText d;
  // UTF-16 comes in pairs of bytes: an odd count after the mark is some other text.
  const bool pairs = bytes.size() % 2 == 0;
  if (pairs && bytes.size() >= 2 &&
      (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
    const bool bigEndian = bytes[0] == '\xFE';
    d.Encoding = bigEndian ? TTextEncoding::Utf16Be : TTextEncoding::Utf16Le;
    d.Text = FromUtf16(std::string_view(bytes).substr(2), bigEndian);
    return d;
  }
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (IsValidUtf8(bytes)) {
    d.Text = std::move(bytes);
    return d;
  }
  d.Encoding = TTextEncoding::Windows1252;
  d.Text = FromWindows1252(bytes);
  return d;
}

TDataInput ReadDataInput(const std::string& name, TFormatSettings fs) {
  TDataInput in;
  {
    TDecodedText decoded = DecodeText(ReadInput(name));
    in.Text = std::move(decoded.Text);
    in.Encoding = decoded.Encoding;
  }
  if (IsCsvFileName(name)) {
    TCsvText csv = ReadCsv(in.Text, CsvSeparator(fs));
    in.Text = std::move(csv.Text);
    in.Lines = std::move(csv.Lines);
  }
  return in;
}

std::string InputNotice(const TDataInput& input, const std::string& name) {
  std::string notice;
  switch (input.Encoding) {
    case TTextEncoding::Utf8:
      break;
    case TTextEncoding::Utf16Le:
      notice = "read as UTF-16 LE text";
      break;
    case TTextEncoding::Utf16Be:
      notice = "read as UTF-16 BE text";
      break;
    case TTextEncoding::Windows1252:
      notice = "not UTF-8 text, read as Windows-1252 (Latin-1)";
      break;
  }
  if (input.Lines.UnclosedQuoteLine > 0) {
    if (!notice.empty()) notice += "; ";
    notice += "the quote opened in line " + FormatInt(input.Lines.UnclosedQuoteLine) +
              " is never closed: its field ends with that line";
  }
  return notice.empty() ? notice : name + ": " + notice;
}

}  // namespace pellmark
