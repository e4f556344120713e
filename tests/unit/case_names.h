// Names for the cases of parameterised tests, made from what each case is,
// so that the test list and a failure name the case, never the bytes of its
// parameter.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace case_names {

// `text` as a test name: its ASCII letters and digits, each run of anything
// else one underscore, none at either end.
inline std::string identifier(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char c : text) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!keep) {
      gap = true;
      continue;
    }
    if (gap && !name.empty()) name += '_';
    name += c;
    gap = false;
  }
  return name;
}

// Names each case by its `name` field.
struct ByName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return identifier(info.param.name);
  }
};

// Names each case by one of its text fields, the one `field` points to.
template <typename Case, typename Text>
auto by_field(Text Case::*field) {
  return [field](const ::testing::TestParamInfo<Case>& info) { return identifier(info.param.*field); };
}

}  // namespace case_names
