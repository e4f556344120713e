// Feeds arbitrary bytes to the module reader, with the runtime's kinds and
// shared classes as the course has them, and every module it accepts to the
// checker: neither may crash, hang or leak, whatever the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/kinds.h"
#include "engine/module_check.h"
#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

const engine::KindRegistry& course_kinds() {
  static const engine::KindRegistry kinds = [] {
    engine::KindRegistry k;
    runtime::register_runtime(k);
    return k;
  }();
  return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::ReadResult result = engine::read_module(text, "Content/fuzz.yaml", course_kinds());
  if (result.module) engine::check_module(*result.module);
  return 0;
}
