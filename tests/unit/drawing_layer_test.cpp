// A drawing layer holds a bounded list whatever is drawn on it: past its
// bound the oldest segments go into its flattened pixels, which paint each
// segment as a round-capped line of its width and colour over what is there.
#include "engine/drawing_layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::DrawingLayer;
using engine::FlatStrokes;
using engine::Stroke;

TEST(DrawingLayer, StaysBoundedAndKeepsItsBoxAndCount) {
  DrawingLayer layer, other;
  EXPECT_NE(layer.id(), other.id());
  EXPECT_TRUE(layer.empty());
  const long total = 3 * DrawingLayer::kKept + 123;
  for (long i = 0; i < total; ++i) {
    double x = 100 + 80 * std::sin(i * 0.01), y = 100 + 60 * std::cos(i * 0.013);
    layer.add(Stroke{x, y, x + 1, y + 1, 2, 0x2040C0FF});
    ASSERT_LE(layer.kept().size(), DrawingLayer::kKept + DrawingLayer::kBatch / 2) << i;
  }
  layer.add(Stroke{-50, 500, -40, 510, 4, 0xFF});  // one far from the rest: the box grows
  EXPECT_EQ(layer.revision(), static_cast<std::uint64_t>(total + 1));
  EXPECT_EQ(layer.first_kept() % DrawingLayer::kBatch, 0u);
  EXPECT_EQ(layer.first_kept() + layer.kept().size(), layer.revision());
  EXPECT_GT(layer.first_kept(), 0u);
  EXPECT_EQ(layer.flat().painted(), layer.first_kept());
  EXPECT_FALSE(layer.flat().empty());
  engine::Rect b = layer.bounds();
  EXPECT_NEAR(b.x, -52, 1e-9);
  EXPECT_NEAR(b.y + b.h, 512, 1e-9);
  EXPECT_NEAR(b.y, 100 - 60 - 1, 0.01);
  EXPECT_LT(layer.bounds_since(layer.revision() - 1).w, 15);
}

// The pixel of the flattened grid at a point of the layer's coordinates.
std::uint32_t pixel_at(const FlatStrokes& flat, double x, double y) {
  int i = static_cast<int>(std::floor(x * FlatStrokes::kPixelsPerUnit)) - flat.x0();
  int j = static_cast<int>(std::floor(y * FlatStrokes::kPixelsPerUnit)) - flat.y0();
  if (i < 0 || j < 0 || i >= flat.width() || j >= flat.height()) return 0;
  return flat.pixels()[j * flat.width() + i];
}

TEST(FlatStrokes, PaintsRoundCappedLinesOverWhatIsThere) {
  FlatStrokes flat;
  Stroke red{100, 100, 200, 100, 10, 0xFF0000FF}, glaze{150, 80, 150, 120, 4, 0x0000FF80};
  Stroke none[] = {{0, 0, 50, 50, 0, 0xFF}, {0, 0, 50, 50, 3, 0x00FF0000}, {NAN, 0, 50, 50, 3, 0xFF}};
  flat.paint(none);
  EXPECT_TRUE(flat.empty()) << "no width, no alpha or no number paints nothing";
  flat.paint({&red, 1});
  flat.paint({&glaze, 1});
  EXPECT_EQ(flat.painted(), 5u);
  struct Case {
    double x, y;
    std::uint32_t argb;
  } cases[] = {
      {120, 100, 0xFFFF0000},  // on the line
      {120, 103, 0xFFFF0000},  // within half its width
      {120, 107, 0},           // past it
      {96, 100, 0xFFFF0000},   // in the round cap past its end
      {96, 96.2, 0},           // beyond the cap's corner, inside its box
      {150, 115, 0x80000080},  // half-covering blue, premultiplied, alone
      {150, 100, 0xFF7F0000 | 0x80},  // blue half over red
  };
  for (const Case& c : cases) {
    std::uint32_t p = pixel_at(flat, c.x, c.y);
    for (int shift : {0, 8, 16, 24})
      EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF), static_cast<int>((c.argb >> shift) & 0xFF), 1)
          << c.x << ", " << c.y << " channel " << shift << ": " << std::hex << p;
  }
}

TEST(FlatStrokes, KeepsToItsReachWhateverTheNumbers) {
  FlatStrokes flat;
  Stroke far[] = {{-1e12, -1e12, 1e12, 1e12, 3, 0xFF}, {1e300, 0, 2e300, 0, 3, 0xFF}, {100, 100, 100, 100, 1e6, 0xFF}};
  flat.paint(far);
  const int most = static_cast<int>((engine::kStageWidth + 2 * FlatStrokes::kReach) * FlatStrokes::kPixelsPerUnit) *
                   static_cast<int>((engine::kStageHeight + 2 * FlatStrokes::kReach) * FlatStrokes::kPixelsPerUnit);
  EXPECT_LE(flat.width() * flat.height(), most);
  EXPECT_EQ(pixel_at(flat, 400, 300), 0xFF000000u) << "the huge dot covers the stage";
}

}  // namespace
