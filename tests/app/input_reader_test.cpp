/*
 * Tests reading input bytes into text. ReadInput drops a leading UTF-8 byte-order mark. DecodeText
 * turns UTF-16 and Windows-1252 into UTF-8 and reports which it assumed, and InputNotice words
 * that for the user. Size limits are checked before or while reading, and every failure is one
 * message naming the input. Memory tests run in forked children under an address-space limit. The
 * fixture gives each test its own temporary folder, removed afterwards.
 */
#include "core/data/input_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace pellmark {
namespace {

namespace fs = std::filesystem;

class InputReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs and separate tests out of each other's
    // folders; the "folder" subfolder lets tests try reading a directory.
    dir_ = fs::temp_directory_path() /
           ("pellmark_reader_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "folder");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // Binary mode writes the bytes exactly as given, with no newline translation.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(InputReader, WholeTextWithoutByteOrderMark) {
  struct Case {
    const char* name;
    std::string bytes, text;
  } cases[] = {
      {"plain", "A\tB\n1\t2\n", "A\tB\n1\t2\n"},
      {"bom",
       "\xEF\xBB\xBF"
       "A\tB\n1\t2\n",
       "A\tB\n1\t2\n"},
      {"bom only", "\xEF\xBB\xBF", ""},
      {"bom inside kept", "A\xEF\xBB\xBF\n", "A\xEF\xBB\xBF\n"},
      {"part of a bom kept",
       "\xEF\xBB"
       "1\n",
       "\xEF\xBB"
       "1\n"},
      {"empty", "", ""},
      {"large", std::string(300000, '7'), std::string(300000, '7')},
  };
  // Every case rewrites the same in.txt, so each read sees only that case's bytes. The cases show
  // only a mark at the very start is dropped: one inside the text, or two of its three bytes,
  // stay.
  for (const Case& c : cases) EXPECT_EQ(ReadInput(Write("in.txt", c.bytes)), c.text) << c.name;
}

// Spreadsheets export "Unicode text" as UTF-16 with a byte-order mark, and text on Windows in
// Windows-1252: both arrive as UTF-8, and the encoding assumed is told.
TEST(DecodeText, Utf16AndWindows1252BecomeUtf8) {
  // Little-endian UTF-16 with its mark FF FE: low byte first, so u'A' (0x41) becomes 41 00.
  auto utf16le = [](const std::u16string& s) {
    std::string b = "\xFF\xFE";
    for (char16_t c : s) {
      b += static_cast<char>(c & 0xFF);
      b += static_cast<char>(c >> 8);
    }
    return b;
  };
  // Big-endian UTF-16 with its mark FE FF: high byte first, so 0x20AC becomes 20 AC.
  auto utf16be = [](const std::u16string& s) {
    std::string b = "\xFE\xFF";
    for (char16_t c : s) {
      b += static_cast<char>(c >> 8);
      b += static_cast<char>(c & 0xFF);
    }
    return b;
  };
  const std::string grosse =
      "Gr\xC3\xB6\xC3\x9F"
      "e \xC2\xB5m";  // Größe µm
  // The last three cases are bytes that are not valid UTF-8 and carry no usable UTF-16 mark. These
  // fall back to Windows-1252, one byte to one character. So the overlong pair C0 AF becomes two
  // two-byte characters, and a UTF-16 mark with an odd byte count is read as text too.
  struct Case {
    const char* name;
    std::string bytes, text;
    TTextEncoding encoding;
  } cases[] = {
      {"utf-8", grosse + "\t1\n", grosse + "\t1\n", TTextEncoding::Utf8},
      {"utf-8 with its mark",
       "\xEF\xBB\xBF"
       "A\n",
       "A\n", TTextEncoding::Utf8},
      {"empty", "", "", TTextEncoding::Utf8},
      {"utf-16 le", utf16le(u"Gr\u00F6\u00DFe \u00B5m\tB\r\n1\t2\r\n"), grosse + "\tB\r\n1\t2\r\n",
       TTextEncoding::Utf16Le},
      {"utf-16 be", utf16be(u"A\u20AC\n"), "A\xE2\x82\xAC\n", TTextEncoding::Utf16Be},
      {"utf-16 mark only", "\xFF\xFE", "", TTextEncoding::Utf16Le},
      {"surrogate pair", utf16le(u"\U0001F600"), "\xF0\x9F\x98\x80", TTextEncoding::Utf16Le},
      {"unpaired surrogates", utf16le(std::u16string{0xD800, u'a', 0xDC00}),
       "\xEF\xBF\xBD"
       "a\xEF\xBF\xBD",
       TTextEncoding::Utf16Le},
      {"latin-1",
       "Gr\xF6\xDF"
       "e \xB5m\t1\n",
       grosse + "\t1\n", TTextEncoding::Windows1252},
      {"windows-1252 specials", "\x80\x93\x9F\x81", "\xE2\x82\xAC\xE2\x80\x9C\xC5\xB8\xC2\x81",
       TTextEncoding::Windows1252},
      {"overlong utf-8", "\xC0\xAF", "\xC3\x80\xC2\xAF", TTextEncoding::Windows1252},
      {"utf-16 mark with an odd count",
       "\xFF\xFE"
       "A",
       "\xC3\xBF\xC3\xBE"
       "A",
       TTextEncoding::Windows1252},
  };
  for (const Case& c : cases) {
    const TDecodedText d = DecodeText(c.bytes);
    EXPECT_EQ(d.Text, c.text) << c.name;
    EXPECT_EQ(d.Encoding, c.encoding) << c.name;
  }
}

TEST_F(InputReader, DataFilesAreDecodedAndSayHow) {
  // The length 18 (mark 2 + 8 + 4 + 4) is passed explicitly because the literal holds NUL bytes,
  // where a plain char-pointer string would end.
  const std::string utf16 = Write("unicode.txt", std::string("\xFF\xFE"
                                                             "A\0\t\0B\0\n\0"
                                                             "1\0\t\0"
                                                             "2\0\n\0",
                                                             18));
  const std::string latin = Write("latin.csv",
                                  "\"Gr\xF6\xDF"
                                  "e\";B\n1,5;2\n");
  const std::string plain = Write("plain.txt", "A\tB\n1\t2\n");
  TDataInput in = ReadDataInput(utf16, FullStop);
  EXPECT_EQ(in.Text, "A\tB\n1\t2\n");
  EXPECT_EQ(InputNotice(in, "unicode.txt"), "unicode.txt: read as UTF-16 LE text");
  in = ReadDataInput(latin, TFormatSettings{','});
  EXPECT_EQ(in.Text,
            "Gr\xC3\xB6\xC3\x9F"
            "e\tB\n1,5\t2\n");
  EXPECT_EQ(InputNotice(in, "latin.csv"),
            "latin.csv: not UTF-8 text, read as Windows-1252 (Latin-1)");
  in = ReadDataInput(plain, FullStop);
  // Plain UTF-8 gives an empty notice, so nothing is shown.
  EXPECT_EQ(InputNotice(in, "plain.txt"), "");
}

// A session is refused by its size before a byte of it is read: under a limit on the address
// space far below the file's size, the refusal still comes.
TEST_F(InputReader, LimitIsCheckedBeforeReading) {
  const std::string big = Write("big", "");
  // One byte past the limit of 1073741824 given below; truncate makes the size without writing
  // data.
  ASSERT_EQ(::truncate(big.c_str(), (off_t{1} << 30) + 1), 0);  // sparse: costs no disk
  const std::string small = Write("small", "12345678");
  try {
    ReadInput(big, size_t{1} << 30);
    ADD_FAILURE() << "no error";
  } catch (const TInputTooLarge& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read " + big + ": it is larger than 1073741824 bytes");
  }
  // The limit is inclusive: the 8-byte file fails under 7 and reads under 8.
  EXPECT_THROW(ReadInput(small, 7), TInputTooLarge);
  EXPECT_EQ(ReadInput(small, 8), "12345678");
  // Through a pipe, where no size is known beforehand.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // A pipe has no size to check beforehand, so the limit must stop the read itself: 9 bytes
  // against a limit of 8. Closing the write end gives the reader end of input.
  ASSERT_EQ(::write(fds[1], "123456789", 9), 9);
  ::close(fds[1]);
  EXPECT_THROW(ReadInputFrom(fds[0], "standard input", 8), TInputTooLarge);
  ::close(fds[0]);
}

// Each failure is one message naming the input and the reason; none returns a part.
// Reads path, opened with flags, as standard input; the descriptor is closed on every way out.
std::string ReadOpened(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags);
  try {
    // The name "standard input" is what the expected messages below contain.
    std::string text = ReadInputFrom(fd, "standard input");
    ::close(fd);
    return text;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

TEST_F(InputReader, ErrorsNameTheInputAndTheReason) {
  const std::string file = Write("data.txt", "1\n2\n");
  const std::string folder = (dir_ / "folder").string();
  struct Case {
    const char* name;
    std::function<std::string()> read;
    std::string message;
  } cases[] = {
      {"missing file", [&] { return ReadInput(folder + "/none.txt"); },
       "cannot read " + folder + "/none.txt: No such file or directory"},
      {"folder", [&] { return ReadInput(folder); }, "cannot read " + folder + ": it is a folder"},
      {"standard input is a folder", [&] { return ReadOpened(folder, O_RDONLY); },
       "cannot read standard input: it is a folder"},
      {"read error", [&] { return ReadOpened(file, O_WRONLY); },
       "cannot read standard input: Bad file descriptor"},
      {"closed descriptor", [&] { return ReadInputFrom(-1, "standard input"); },
       "cannot read standard input: Bad file descriptor"},
  };
  // Any returned text counts as a failure: each case must throw TInputError with exactly its
  // message. Opening a folder read-only succeeds, so the folder case shows the check is made on
  // the open descriptor.
  for (const Case& c : cases) {
    try {
      const std::string text = c.read();
      ADD_FAILURE() << c.name << ": read " << text.size() << " bytes";
    } catch (const TInputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
  }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ under -fsanitize=address; the memory tests below use it to
// skip.
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// A file is read into a buffer of its own size: a 192 MB file reads under a limit on the
// address space that a buffer of twice its size would break.
TEST(InputReaderMemory, FileIsReadIntoItsExactSize) {
  if (Sanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit";
  const std::string path =
      fs::temp_directory_path() / ("pellmark_exact_" + std::to_string(::getpid()));
  {
    std::ofstream out(path, std::ios::binary);
    const std::string block(1 << 20, '7');
    // 192 blocks of 1 MiB give 201326592 bytes, the size checked below.
    for (int i = 0; i < 192; ++i) out << block;
  }
  // The address-space limit is set only in the child, so the test process keeps its memory and
  // learns the result from the exit code.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 320 MiB leaves room for one 192 MiB buffer and the program, but not for 384 MiB of doubled
    // buffer.
    const rlimit limit{320L << 20, 320L << 20};
    ::setrlimit(RLIMIT_AS, &limit);
    // Exit codes: 0 right size, 1 wrong size, 2 any exception, 3 left only if nothing set it.
    // _exit leaves without running the parent's exit handlers in the child.
    int code = 3;
    try {
      code = ReadInput(path).size() == size_t{192} << 20 ? 0 : 1;
    } catch (...) {
      code = 2;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  fs::remove(path);
  // A child killed by a signal, such as a crash, does not count as exited and fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// An input larger than the memory available is an error, not a shortened text: an endless
// device read under a limit on the address space.
TEST(InputReaderMemory, EndlessInputRunsOutOfMemoryAsAnError) {
  if (Sanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // /dev/zero never ends, so reading it under 512 MiB must end in allocation failure. That
    // failure has to surface as a TInputError with the memory message, not as a shortened text.
    const rlimit limit{512L << 20, 512L << 20};
    ::setrlimit(RLIMIT_AS, &limit);
    const int fd = ::open("/dev/zero", O_RDONLY);
    int code = 3;
    try {
      ReadInputFrom(fd, "/dev/zero");
      // Returning at all is wrong, so 1; an exception other than TInputError falls to the empty
      // catch and leaves 3.
      code = 1;
    } catch (const TInputError& e) {
      code = std::string(e.what()) == "cannot read /dev/zero: not enough memory for the whole input"
                 ? 0
                 : 2;
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pellmark
