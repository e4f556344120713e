// A picture made smaller row by row, as its rows are decoded, so that the
// picture at its own size is never held whole.
//
// Each pixel of the smaller picture is the mean of the part of the picture
// it covers, a pixel partly covered counted by the part covered (a box
// filter, in steps of 1/256 of a pixel), on cairo's premultiplied 32-bit
// ARGB; a picture of one colour stays that colour. The rows are summed as
// they come, each byte once, and the sums are narrowed once for each row of
// the smaller picture; memory is two rows of sums at the picture's width.
#pragma once
#include <cstdint>
#include <vector>

namespace draw {

// The pixels kept on one side for a picture `own` pixels long shown
// `shown` pixels long: the shown length rounded, at least 1, and never
// more than its own.
int kept_side(double shown, int own);

class PictureShrink {
 public:
  // From w x h to to_w x to_h (each at least 1 and at most its own side)
  // into `out`, rows `out_stride` bytes apart.
  PictureShrink(int w, int h, int to_w, int to_h, unsigned char* out, int out_stride);

  // The picture's rows, top to bottom, each w pixels of 4 bytes; the last
  // completes `out`.
  void add_row(const unsigned char* row);

  // The part of each pixel of a line of `from` pixels that falls in each of
  // `to` pixels, in 256ths: pixel t of the shorter line takes weights[i]
  // of pixel first[t] + i - offsets[t], for i in [offsets[t], offsets[t+1]).
  struct Shares {
    std::vector<int> first, offsets;
    std::vector<std::uint32_t> weights, totals;
  };
  static Shares shares(int from, int to);

 private:
  void emit(int to_row);

  int w_, h_, to_w_, to_h_;
  unsigned char* out_;
  int out_stride_;
  Shares columns_, rows_;
  // Per row of the picture: the smaller row it falls in first, its weight
  // there, and its weight in the next.
  struct RowShare {
    int to = 0;
    std::uint32_t first = 0, next = 0;
  };
  std::vector<RowShare> row_shares_;
  // Two words per pixel of a row (see lanes()): the smaller row filling, and the next.
  std::vector<std::uint64_t> sums_[2];
  int y_ = 0, filling_ = 0;
};

}  // namespace draw
