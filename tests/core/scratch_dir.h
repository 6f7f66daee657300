/*
 * Gives each file test a fresh folder under /tmp, made in SetUp and removed with its contents in
 * TearDown. Helpers build paths inside it, list a folder, write and read whole files, and check
 * the text of a thrown error.
 */
#pragma once
// A scratch folder per test, removed with everything in it, and helpers for file tests.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pellmark::test {

// Binary mode returns the bytes unchanged, with no line-ending conversion.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the new folder's name.
    char pattern[] = "/tmp/pellmark_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The single quotes keep a path with spaces as one argument, and a nonzero status fails the
    // test.
    const std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Skips "." and ".." and sorts the names, since readdir gives no fixed order; a folder that
  // cannot be opened gives an empty list.
  std::vector<std::string> Entries(const std::string& folder) const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
      while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
          names.push_back(e->d_name);
      ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static void Write(const std::string& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Runs f, expects std::runtime_error naming the file and the reason.
  template <typename F>
  static void ExpectFailure(F f, const std::string& file, const std::string& reason) {
    // Passes only when f throws std::runtime_error whose message contains both the file and the
    // reason; no throw records a failure, and other exception types are not caught.
    try {
      f();
      ADD_FAILURE() << "no error for " << file;
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file), std::string::npos) << what;
      EXPECT_NE(what.find(reason), std::string::npos) << what;
    }
  }

  std::string dir_;
};

}  // namespace pellmark::test
