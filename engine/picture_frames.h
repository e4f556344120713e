// Which frames of a timeline show the same shapes of its picture, told in
// logarithmic time however many shapes the picture holds, so that a timeline
// playing through a long picture costs what each frame shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/picture.h"

namespace engine {

// Each shape's run of frames starts and ends stretches of frames; frames
// within one stretch show the same shapes. Each shape has a key, and each
// stretch the sum of the keys of the shapes it shows: stretches whose sums
// differ show different shapes, and the rare stretches of equal sums are
// compared shape by shape.
class PictureFrames {
 public:
  PictureFrames() = default;
  explicit PictureFrames(const Picture& picture);

  // The same shapes of `picture` show on both frames. `picture` is the one
  // this index was made from; an index made from no picture, or from
  // another, compares shape by shape.
  bool same_on(const Picture& picture, int frame_a, int frame_b) const;

 private:
  std::size_t stretch_of(int frame) const;

  std::size_t shapes_ = 0;
  bool made_ = false;
  std::vector<std::int64_t> starts_;  // the first frame of each stretch but the first, ascending
  std::vector<std::uint64_t> sums_;   // each stretch's sum of keys, the first stretch's at [0]
};

}  // namespace engine
