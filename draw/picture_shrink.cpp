/*
 * Weights for both directions are worked out once, in the constructor. After that add_row weighs
 * each incoming row downwards only, into sums as wide as the picture, and emit weighs a finished
 * row of sums across and divides by both totals. A row that straddles two smaller rows goes into
 * both buffers of sums, which swap when the upper one is written out. Rows must therefore come in
 * order, and the last smaller row is written only when row h has come.
 */
#include "draw/picture_shrink.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace draw {

int kept_side(double shown, int own) {
  // Infinity and NaN mean no shrinking. Taking lengths of own or more here also keeps lround's
  // result within an int.
  if (!std::isfinite(shown) || shown >= own) return own;
  return std::clamp(static_cast<int>(std::lround(shown)), 1, own);
}

// For 5 pixels into 2 the scale is 2.5: pixel 0 takes 256, 256 and 128 of pixels 0 to 2, pixel 1
// takes 128, 256 and 256 of pixels 2 to 4, and both totals are 640.
PictureShrink::Shares PictureShrink::shares(int from, int to) {
  Shares s;
  s.first.resize(to);
  s.offsets.push_back(0);
  const double scale = static_cast<double>(from) / to;
  for (int t = 0; t < to; ++t) {
    // The last end is set to exactly `from`, so that rounding in the product cannot move it.
    double begin = t * scale, end = t + 1 == to ? from : (t + 1) * scale;
    int first = static_cast<int>(std::floor(begin));
    int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
    std::uint32_t total = 0;
    s.first[t] = first;
    for (int i = first; i <= last; ++i) {
      double covered = std::min<double>(end, i + 1) - std::max<double>(begin, i);
      auto weight = static_cast<std::uint32_t>(std::lround(std::max(0.0, covered) * 256));
      s.weights.push_back(weight);
      total += weight;
    }
    s.offsets.push_back(static_cast<int>(s.weights.size()));
    // emit divides by the totals, so none may be 0.
    s.totals.push_back(std::max<std::uint32_t>(total, 1));
  }
  return s;
}

PictureShrink::PictureShrink(int w, int h, int to_w, int to_h, unsigned char* out, int out_stride)
    : w_(w), h_(h), to_w_(to_w), to_h_(to_h), out_(out), out_stride_(out_stride),
      columns_(shares(w, to_w)), rows_(shares(h, to_h)), row_shares_(h) {
  // A row of the picture falls in one row of the smaller picture, or in two
  // neighbouring ones.
  for (int t = 0; t < to_h; ++t)
    for (int i = rows_.offsets[t]; i < rows_.offsets[t + 1]; ++i) {
      RowShare& r = row_shares_[rows_.first[t] + i - rows_.offsets[t]];
      // Both weights 0 means no share is noted yet. In 5 rows into 2, row 2 gets to = 0, first =
      // 128, next = 128.
      if (r.first == 0 && r.next == 0) r.to = t, r.first = rows_.weights[i];
      else r.next = rows_.weights[i];
    }
  for (auto& s : sums_) s.assign(static_cast<size_t>(w) * 2, 0);
}

// A pixel's four channels as two words of two 32-bit lanes each: blue
// and red, then green and alpha, so that sums of them stay apart.
inline std::uint64_t lanes(std::uint32_t v) { return (v & 0xFF) | std::uint64_t{v >> 16 & 0xFF} << 32; }

void PictureShrink::emit(int to_row) {
  unsigned char* out = out_ + static_cast<size_t>(to_row) * out_stride_;
  const std::uint64_t* sums = sums_[0].data();
  const std::uint64_t row_total = rows_.totals[to_row];
  for (int x = 0; x < to_w_; ++x) {
    std::uint64_t s[4] = {0, 0, 0, 0};
    const std::uint64_t* column = sums + 2 * static_cast<size_t>(columns_.first[x]);
    for (int i = columns_.offsets[x]; i < columns_.offsets[x + 1]; ++i, column += 2) {
      const std::uint64_t weight = columns_.weights[i];
      s[0] += (column[0] & 0xFFFFFFFF) * weight, s[2] += (column[0] >> 32) * weight;
      s[1] += (column[1] & 0xFFFFFFFF) * weight, s[3] += (column[1] >> 32) * weight;
    }
    // Half the total is added before dividing, to round to the nearest value.
    const std::uint64_t total = columns_.totals[x] * row_total;
    std::uint32_t v = 0;
    for (int c = 0; c < 4; ++c)
      v |= static_cast<std::uint32_t>(std::min<std::uint64_t>((s[c] + total / 2) / total, 255)) << (8 * c);
    std::memcpy(out + 4 * x, &v, 4);
  }
}

void PictureShrink::add_row(const unsigned char* row) {
  if (y_ >= h_) return;
  const RowShare share = row_shares_[y_];
  // Row 3 of 5 into 2 has to = 1, so smaller row 0 is written here; the second buffer, already
  // holding row 2's lower half, becomes the one being filled.
  if (share.to > filling_) {  // the smaller row filled so far is complete
    emit(filling_);
    std::swap(sums_[0], sums_[1]);
    std::fill(sums_[1].begin(), sums_[1].end(), 0u);
    filling_ = share.to;
  }
  std::uint64_t* into = sums_[0].data();
  std::uint64_t* next = sums_[1].data();
  const std::uint64_t first = share.first, second = share.next;
  for (int x = 0; x < w_; ++x) {
    std::uint32_t v;
    std::memcpy(&v, row + 4 * static_cast<size_t>(x), 4);
    into[2 * x] += lanes(v) * first, into[2 * x + 1] += lanes(v >> 8) * first;
  }
  if (second != 0)
    for (int x = 0; x < w_; ++x) {
      std::uint32_t v;
      std::memcpy(&v, row + 4 * static_cast<size_t>(x), 4);
      next[2 * x] += lanes(v) * second, next[2 * x + 1] += lanes(v >> 8) * second;
    }
  if (++y_ == h_) emit(filling_);
}

}  // namespace draw
