/*
 * Paints round-capped segments into a pixel grid that grows on demand. paint hands each segment in
 * turn to paint_one, which scales it to pixels, has cover grow the grid under its box, then goes
 * row by row, solving for the span near the segment and blending the pixels there. Each blend
 * reads what earlier segments left, so their order matters. cover may replace the buffer, so
 * pointers into it are taken only afterwards.
 */
#include "engine/flat_strokes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kGrowStep = 64;  // pixels: the grid grows by whole steps, not pixel by pixel

// Floors rather than truncates, so negative positions also round outward: -10 gives -64, where a
// plain cast would give 0.
int floor_to_step(double v) { return static_cast<int>(std::floor(v / kGrowStep)) * kGrowStep; }
int ceil_to_step(double v) { return static_cast<int>(std::ceil(v / kGrowStep)) * kGrowStep; }

// Empty by default, with lo above hi; the negated test also counts a NaN end as empty. unite gives
// the hull, so a gap between two spans is filled.
struct Span {
  double lo = INFINITY, hi = -INFINITY;
  bool empty() const { return !(lo <= hi); }
  void unite(Span o) {
    if (o.empty()) return;
    lo = std::min(lo, o.lo), hi = std::max(hi, o.hi);
  }
  Span meet(Span o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }
};

// v / 255, rounded, for v up to 255 * 255.
inline std::uint32_t div255(std::uint32_t v) {
  // Divides without a division: 65025 becomes 65153, then (65153 + 254) >> 8 = 255.
  v += 128;
  return (v + (v >> 8)) >> 8;
}

// The x for which a * x + b lies in [lo, hi].
Span solve(double a, double b, double lo, double hi) {
  // With almost no slope x has no say, so the answer is every x or none; a horizontal segment's
  // across test comes here.
  if (std::abs(a) < 1e-12) return b >= lo && b <= hi ? Span{-INFINITY, INFINITY} : Span{};
  double p = (lo - b) / a, q = (hi - b) / a;
  return {std::min(p, q), std::max(p, q)};
}

}  // namespace

void FlatStrokes::cover(int x0, int y0, int x1, int y1) {
  const int lx = static_cast<int>(-kReach * kPixelsPerUnit), ly = lx;
  const int hx = static_cast<int>((kStageWidth + kReach) * kPixelsPerUnit);
  const int hy = static_cast<int>((kStageHeight + kReach) * kPixelsPerUnit);
  x0 = std::clamp(floor_to_step(x0), lx, hx), y0 = std::clamp(floor_to_step(y0), ly, hy);
  x1 = std::clamp(ceil_to_step(x1), lx, hx), y1 = std::clamp(ceil_to_step(y1), ly, hy);
  if (x0 >= x1 || y0 >= y1) return;
  if (!pixels_.empty()) {
    // Already covered, so the buffer stays as it is.
    if (x0 >= x0_ && y0 >= y0_ && x1 <= x0_ + w_ && y1 <= y0_ + h_) return;
    // The new grid takes in the old one whole, so growing never drops painted pixels.
    x0 = std::min(x0, x0_), y0 = std::min(y0, y0_);
    x1 = std::max(x1, x0_ + w_), y1 = std::max(y1, y0_ + h_);
  }
  std::vector<std::uint32_t> grown(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0), 0);
  for (int j = 0; j < h_; ++j)
    std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(j) * w_, w_,
                grown.begin() + static_cast<ptrdiff_t>(j + y0_ - y0) * (x1 - x0) + (x0_ - x0));
  pixels_.swap(grown);
  x0_ = x0, y0_ = y0, w_ = x1 - x0, h_ = y1 - y0;
}

void FlatStrokes::paint(std::span<const Stroke> strokes) {
  for (const Stroke& s : strokes) paint_one(s);
  painted_ += strokes.size();
}

void FlatStrokes::paint_one(const Stroke& s) {
  const double alpha = (s.color & 0xFF) / 255.0;
  // Written as a negation so that a NaN width is refused too.
  if (!(s.width > 0) || alpha <= 0) return;
  const double k = kPixelsPerUnit;
  const double ax = s.x1 * k, ay = s.y1 * k, bx = s.x2 * k, by = s.y2 * k, radius = s.width / 2 * k;
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by) || !std::isfinite(radius))
    return;
  // A line thinner than a pixel is drawn a pixel wide, as faint as it is thin.
  const double r = std::max(radius, 0.5), strength = alpha * std::min(1.0, 2 * radius);
  // Coverage fades over one pixel centred on the edge: with r = 2 it is full up to 1.5 from the
  // segment and gone at 2.5.
  const double reach = r + 0.5;
  const double lx = std::min(ax, bx) - reach, hx = std::max(ax, bx) + reach;
  const double ly = std::min(ay, by) - reach, hy = std::max(ay, by) + reach;
  if (lx > 1e7 || ly > 1e7 || hx < -1e7 || hy < -1e7) return;
  cover(static_cast<int>(std::floor(std::max(lx, -1e7))), static_cast<int>(std::floor(std::max(ly, -1e7))),
        static_cast<int>(std::ceil(std::min(hx, 1e7))), static_cast<int>(std::ceil(std::min(hy, 1e7))));
  // Still empty when nothing painted so far has touched the permitted area.
  if (pixels_.empty()) return;

  const double vx = bx - ax, vy = by - ay, length = std::hypot(vx, vy);
  // A segment of no length gets a zero direction and skips the band below, leaving a round dot.
  const double ux = length > 0 ? vx / length : 0, uy = length > 0 ? vy / length : 0;
  const std::uint32_t red = (s.color >> 24) & 0xFF, green = (s.color >> 16) & 0xFF, blue = (s.color >> 8) & 0xFF;
  const double reach2 = reach * reach, inner = std::max(0.0, r - 0.5), inner2 = inner * inner;
  const int j0 = std::max(y0_, static_cast<int>(std::floor(ly))), j1 = std::min(y0_ + h_, static_cast<int>(std::ceil(hy)));
  for (int j = j0; j < j1; ++j) {
    const double yc = j + 0.5;
    // The pixels of this row within reach of the segment: the round ends and
    // the band between them.
    Span row;
    for (auto [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      double dy = yc - py;
      if (std::abs(dy) <= reach) {
        double half = std::sqrt(reach * reach - dy * dy);
        row.unite({px - half, px + half});
      }
    }
    if (length > 0) {
      // Both conditions are linear in x: the distance along the segment must lie within its
      // length, and the signed distance across it within reach.
      Span along = solve(ux, -ax * ux + (yc - ay) * uy, 0, length);
      Span across = solve(-uy, ax * uy + (yc - ay) * ux, -reach, reach);
      row.unite(along.meet(across));
    }
    row = row.meet({lx, hx});
    if (row.empty()) continue;
    const int i0 = std::max(x0_, static_cast<int>(std::floor(row.lo)));
    const int i1 = std::min(x0_ + w_, static_cast<int>(std::ceil(row.hi)));
    std::uint32_t* line = pixels_.data() + static_cast<ptrdiff_t>(j - y0_) * w_ - x0_;
    for (int i = i0; i < i1; ++i) {
      const double xc = i + 0.5;
      const double t = std::clamp((xc - ax) * ux + (yc - ay) * uy, 0.0, length);
      const double dx = xc - (ax + t * ux), dy = yc - (ay + t * uy), d2 = dx * dx + dy * dy;
      // Spans are rounded outward to whole pixels, so some centres still lie too far off.
      if (d2 >= reach2) continue;
      // The squared comparison spares the square root inside the solid core.
      const double coverage = d2 <= inner2 ? 1.0 : std::min(1.0, reach - std::sqrt(d2));
      const std::uint32_t a = static_cast<std::uint32_t>(strength * coverage * 255 + 0.5), keep = 255 - a;
      if (a == 0) continue;
      const std::uint32_t p = line[i];
      // Source-over on premultiplied channels: a = 128 over an empty pixel gives alpha 128, and
      // the same again gives 192.
      auto mix = [&](std::uint32_t src, int shift) { return div255(src * a + ((p >> shift) & 0xFF) * keep) << shift; };
      line[i] = mix(255, 24) | mix(red, 16) | mix(green, 8) | mix(blue, 0);
    }
  }
}

}  // namespace engine
