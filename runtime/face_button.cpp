/*
 * Builds a button class by calling one drawing function three times, so the up, over and down
 * states differ only in the fill passed to it.
 */
#include "runtime/face_button.h"

#include "engine/build.h"

namespace runtime {

std::shared_ptr<engine::ClassDef> face_button(const std::string& name,
                                              const std::function<engine::Picture(const std::string& fill)>& face,
                                              const FaceFills& fills) {
  engine::build::ClassBuilder b(name, engine::ClassType::Button);
  b.picture(face(fills.up));
  b.over(face(fills.over));
  b.down(face(fills.down));
  return b.finish();
}

}  // namespace runtime
