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
    dir_ = fs::temp_directory_path() /
           ("pellmark_reader_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "folder");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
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
  for (const Case& c : cases) EXPECT_EQ(ReadInput(Write("in.txt", c.bytes)), c.text) << c.name;
}

// Each failure is one message naming the input and the reason; none returns a part.
// Reads path, opened with flags, as standard input; the descriptor is closed on every way out.
std::string ReadOpened(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags);
  try {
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
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// An input larger than the memory available is an error, not a shortened text: an endless
// device read under a limit on the address space.
TEST(InputReaderMemory, EndlessInputRunsOutOfMemoryAsAnError) {
  if (Sanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{512L << 20, 512L << 20};
    ::setrlimit(RLIMIT_AS, &limit);
    const int fd = ::open("/dev/zero", O_RDONLY);
    int code = 3;
    try {
      ReadInputFrom(fd, "/dev/zero");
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
