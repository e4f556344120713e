// The input of a table's case, made when its test runs rather than when the
// table is registered. Every test process registers every case, so a large
// hostile input built at registration is paid by each process; made here, it
// is paid only by the test that reads it.
#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

class LazyText {
 public:
  LazyText(const char* text) : make_([text = std::string(text)] { return text; }) {}
  LazyText(std::string text) : make_([text = std::move(text)] { return text; }) {}
  template <typename Make, typename = std::enable_if_t<std::is_invocable_r_v<std::string, Make>>>
  LazyText(Make make) : make_(std::move(make)) {}

  std::string operator()() const { return make_(); }

 private:
  std::function<std::string()> make_;
};
