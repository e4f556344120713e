// A parent's children against the plain list they stand for: raising one
// moves it to the end, placing adds it on top, leaving takes it out, and a
// name finds the lowest child under it. Raises are lazy in the real list;
// what it answers must never show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/object.h"

namespace {

using engine::ChildList;
using engine::Object;
using Model = std::vector<std::shared_ptr<Object>>;

std::shared_ptr<Object> child_named(const std::string& name) { return std::make_shared<Object>(nullptr, nullptr, name); }

Object* lowest_named(const Model& model, const std::string& name) {
  for (auto& c : model)
    if (!c->removed && c->name == name) return c.get();
  return nullptr;
}

std::vector<Object*> order_of(const ChildList& list) {
  std::vector<Object*> out;
  for (auto& c : list) out.push_back(c.get());
  return out;
}

std::vector<Object*> order_of(const Model& model) {
  std::vector<Object*> out;
  for (auto& c : model) out.push_back(c.get());
  return out;
}

// Few children go by a scan, many by the name index; a few names shared by
// many children and many names of one child each.
struct Mix {
  const char* name;
  int children;
  int names;
};

class ChildOrder : public testing::TestWithParam<Mix> {};

TEST_P(ChildOrder, MatchesThePlainListThroughRaisesPlacementsAndRemovals) {
  const Mix mix = GetParam();
  std::mt19937 rng(7);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto some_name = [&] { return "c" + std::to_string(pick(mix.names)); };
  ChildList list;
  Model model;
  for (int i = 0; i < mix.children; ++i) model.push_back(child_named(some_name()));
  list.assign(model);

  for (int step = 0; step < 3000; ++step) {
    switch (pick(8)) {
      case 0: {  // placed on top
        auto c = child_named(some_name());
        model.push_back(c);
        list.push_back(c);
        break;
      }
      case 1: {  // one leaves
        if (model.empty()) break;
        Object* leaving = model[pick(int(model.size()))].get();
        auto taken = list.take_if([&](const Object& c) { return &c == leaving; });
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken.front().get(), leaving);
        std::erase_if(model, [&](auto& c) { return c.get() == leaving; });
        break;
      }
      case 2:  // one is removed inside a removed subtree, still listed
        if (!model.empty()) model[pick(int(model.size()))]->removed = true;
        break;
      default: {  // the lowest of a name, or any child, goes on top
        if (model.empty()) break;
        Object* raised = pick(2) ? lowest_named(model, some_name()) : model[pick(int(model.size()))].get();
        if (!raised) break;
        auto at = std::find_if(model.begin(), model.end(), [&](auto& c) { return c.get() == raised; });
        const bool was_on_top = at + 1 == model.end();
        std::rotate(at, at + 1, model.end());
        EXPECT_EQ(list.raise(*raised), !was_on_top);
        break;
      }
    }
    const std::string name = some_name();
    ASSERT_EQ(list.find(name), lowest_named(model, name)) << "step " << step << ", " << name;
    if (step % 7 == 0) {
      ASSERT_EQ(order_of(list), order_of(model)) << "step " << step;
    }
  }
  EXPECT_EQ(order_of(list), order_of(model));
  ASSERT_FALSE(model.empty());
  EXPECT_EQ(list.back().get(), model.back().get());
  EXPECT_EQ(list.front().get(), model.front().get());
}

INSTANTIATE_TEST_SUITE_P(Mixes, ChildOrder,
                         testing::Values(Mix{"FewChildren", 5, 3}, Mix{"FewNamesShared", 200, 4},
                                         Mix{"UniqueNames", 200, 100000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
