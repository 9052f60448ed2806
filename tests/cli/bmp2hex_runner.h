// Runs the built bmp2hex as a user would, in a scratch folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/bgr_picture.h"
#include "support/resource_limit.h"
#include "support/scratch_dir.h"

namespace cli_test {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  testing_support::WriteAll(path, std::string(bytes.begin(), bytes.end()));
}

class Bmp2hexTest : public ::testing::Test {
 protected:
  // Runs bmp2hex with `arguments`, standard input read from `input` (from
  // /dev/null when none is given). Its address space is capped so that an
  // attempt to allocate for a huge claimed picture fails loudly.
  // AddressSanitizer reserves far more address space than that up front, so
  // its builds run without the cap and rely on the sanitizer's own allocation
  // limit.
  // `inChild` runs in the child just before the program starts (to change
  // its user, say); when it returns false the run ends with status 126.
  RunResult Bmp2hex(const std::vector<std::string>& arguments, const fs::path& input = "/dev/null",
                    const std::function<bool()>& inChild = {}) const {
    return Run(BMP2HEX_PATH, arguments, input, inChild);
  }

  // Runs `program` (found on PATH when it has no slash) the same way.
  RunResult Run(const std::string& program, const std::vector<std::string>& arguments,
                const fs::path& input = "/dev/null",
                const std::function<bool()>& inChild = {}) const {
    const fs::path out = dir_ / ".stdout";
    const fs::path err = dir_ / ".stderr";
    const pid_t child = ::fork();
    if (child == 0) {
      if (!testing_support::kUnderAddressSanitizer) {
        const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
        ::setrlimit(RLIMIT_AS, &limit);
      }
      if (std::freopen(input.c_str(), "rb", stdin) == nullptr ||
          std::freopen(out.c_str(), "wb", stdout) == nullptr ||
          std::freopen(err.c_str(), "wb", stderr) == nullptr) {
        ::_exit(126);
      }
      if (inChild && !inChild()) ::_exit(126);
      Exec(program, arguments);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                     testing_support::ReadAll(out), testing_support::ReadAll(err)};
    fs::remove(out);
    fs::remove(err);
    return result;
  }

  // In a child process: becomes `program` with `arguments`, or ends with
  // status 127.
  [[noreturn]] static void Exec(const std::string& program,
                                const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execvp(program.c_str(), argv.data());
    ::_exit(127);
  }

  // Builds `program`, a C source that may include headers from the scratch
  // folder, as C and as C++ with the warnings of a careful project, runs each
  // build, and expects it to end with status 0 having written `expected`.
  void ExpectCProgramWrites(const std::string& program, const std::string& expected) const {
    testing_support::WriteAll(dir_ / "all.c", program);
    const std::vector<std::vector<std::string>> compilers = {
        {"gcc", "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror"},
        {"g++", "-x", "c++", "-std=c++17", "-Wall", "-Wextra", "-pedantic", "-Werror"}};
    for (std::vector<std::string> compiler : compilers) {
      SCOPED_TRACE(compiler.front());
      const std::string name = compiler.front();
      compiler.erase(compiler.begin());
      const fs::path binary = dir_ / "all";
      compiler.insert(compiler.end(), {"-I", dir_.path().string(), (dir_ / "all.c").string(), "-o",
                                       binary.string()});
      RunResult run = Run(name, compiler);
      ASSERT_EQ(run.status, 0) << run.err;
      run = Run(binary.string(), {});
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(run.out == expected) << "the arrays differ from the raw bytes";
      fs::remove(binary);
    }
  }

  fs::path Picture(const std::string& name, const testing_support::BgrPicture& picture,
                   testing_support::RowOrder order) const {
    const fs::path path = dir_ / name;
    WriteBytes(path, testing_support::Encode24BitBmp(picture, order));
    return path;
  }

  static constexpr rlim_t kAddressSpaceLimit = rlim_t{512} << 20;
  testing_support::ScratchDir dir_;
};

}  // namespace cli_test
