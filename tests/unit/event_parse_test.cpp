// The cold-open benchmark's floor: libyaml's events of a text, counted up to
// the end of the stream or the first error.
#include <gtest/gtest.h>

#include "bench/event_parse.h"

namespace {

TEST(EventParse, CountsLibyamlEvents) {
  // stream, document, map, a, sequence, 1, 2, their ends
  EXPECT_EQ(bench::count_yaml_events("a: [1, 2]\n"), 11u);
  EXPECT_EQ(bench::count_yaml_events(""), 2u);
  EXPECT_EQ(bench::count_yaml_events("a: [1\n"), 6u);  // up to the error
}

}  // namespace
