// Feeds arbitrary bytes to the module reader, and every module it accepts to
// the checker: neither may crash, hang or leak, whatever the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/kinds.h"
#include "engine/module_check.h"
#include "engine/module_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const engine::KindRegistry kinds;
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::ReadResult result = engine::read_module(text, "Content/fuzz.yaml", kinds);
  if (result.module) engine::check_module(*result.module);
  return 0;
}
