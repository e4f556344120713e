// Every saved input of the module reader's fuzzer goes through the reader,
// with the runtime's kinds as the fuzzer has them, and, when it reads, the
// checker: a regression run of what fuzzing found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/module_check.h"
#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

TEST(FuzzCorpus, EveryInputReadsOrGivesFileLineErrors) {
  const std::filesystem::path dir = std::filesystem::path(COURSE_SOURCE_DIR) / "tests/fuzz/corpus";
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string name = entry.path().filename().string();
    auto r = engine::read_module(ss.str(), "Content/" + name, kinds);
    ++files;
    if (r.module) {
      EXPECT_TRUE(r.errors.empty()) << name;
      engine::check_module(*r.module);
    } else {
      ASSERT_FALSE(r.errors.empty()) << name;
      EXPECT_EQ(r.errors[0].rfind("Content/" + name + ":", 0), 0u) << r.errors[0];
    }
    if (name.rfind("valid_", 0) == 0) {
      EXPECT_TRUE(r.module) << name << ": " << (r.errors.empty() ? "" : r.errors[0]);
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
