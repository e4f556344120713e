#include "runtime/reference_classes.h"

#include "engine/build.h"
#include "runtime/activity_pictures.h"

namespace runtime {

extern const char kSharedClassesText[];

void register_reference_classes(engine::KindRegistry& kinds) {
  // A pulsing blink hint that any activity may place.
  engine::build::ClassBuilder blink("blink_hint");
  blink.set_frames(12);
  blink.picture(activity_pictures::blink(12));
  kinds.add_shared_class(blink.finish());

  // The classes of runtime/shared_classes.yaml, read once for the process.
  static const engine::yaml::Parsed data = engine::yaml::parse(kSharedClassesText);
  for (auto it = data.root.begin(); it != data.root.end(); ++it) kinds.add_shared_class(it->first.Scalar(), it->second);
}

}  // namespace runtime
