// Whether two frames show the same shapes, told by the frame index as the
// shapes themselves tell it, whatever the runs: open at either end, empty,
// one frame long, shared by many shapes.
#include <gtest/gtest.h>

#include <random>

#include "engine/picture.h"
#include "engine/picture_frames.h"

namespace {

using engine::Picture;
using engine::PictureFrames;
using engine::Shape;

bool same_shape_by_shape(const Picture& p, int a, int b) {
  for (const Shape& s : p)
    if (s.shows_on(a) != s.shows_on(b)) return false;
  return true;
}

Shape on(int from, int to) {
  Shape s;
  s.from_frame = from;
  s.to_frame = to;
  return s;
}

TEST(PictureFrames, AgreesWithTheShapesOnEveryPairOfFrames) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const int frames = 1 + static_cast<int>(random() % 12);
    Picture p;
    const int shapes = static_cast<int>(random() % 8);
    for (int i = 0; i < shapes; ++i) {
      // 0 leaves an end open; a run may end before it starts and show nowhere.
      auto end = [&] { return random() % 4 == 0 ? 0 : 1 + static_cast<int>(random() % frames); };
      p.push_back(on(end(), end()));
    }
    const PictureFrames index(p);
    for (int a = 0; a <= frames + 1; ++a)
      for (int b = 0; b <= frames + 1; ++b)
        ASSERT_EQ(index.same_on(p, a, b), same_shape_by_shape(p, a, b)) << "round " << round << ", frames " << a
                                                                         << " and " << b;
  }
}

// Frames apart that show the same shapes, though runs start and end between
// them, are the same; a picture the index was not made from is compared
// shape by shape.
TEST(PictureFrames, TellsApartRunsBetweenFramesThatShowAlike) {
  const Picture p{on(2, 3), on(5, 6), on(0, 0), on(8, 0)};
  const PictureFrames index(p);
  EXPECT_TRUE(index.same_on(p, 1, 4));
  EXPECT_TRUE(index.same_on(p, 4, 7));
  EXPECT_FALSE(index.same_on(p, 1, 2));
  EXPECT_FALSE(index.same_on(p, 7, 8));
  EXPECT_TRUE(index.same_on(p, 8, 100000));
  const Picture other{on(1, 1)};
  EXPECT_FALSE(PictureFrames().same_on(other, 1, 2));
  EXPECT_FALSE(index.same_on(other, 1, 2));
}

}  // namespace
