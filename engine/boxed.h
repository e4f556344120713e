// A value kept on the heap that copies as a value: copying the box copies
// what it holds, so no two boxes ever share it. An empty box holds nothing
// and costs a pointer, which suits parts that few objects carry.
#pragma once
#include <memory>

namespace engine {

template <typename T>
class Boxed {
 public:
  Boxed() = default;
  Boxed(const Boxed& other) : held_(other.held_ ? std::make_unique<T>(*other.held_) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other) held_ = other.held_ ? std::make_unique<T>(*other.held_) : nullptr;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;

  T* get() { return held_.get(); }
  const T* get() const { return held_.get(); }
  // What the box holds, made (default) on first use.
  T& make() {
    if (!held_) held_ = std::make_unique<T>();
    return *held_;
  }

 private:
  std::unique_ptr<T> held_;
};

}  // namespace engine
