#include "engine/picture_frames.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

namespace {

// A well-mixed 64-bit key for the shape at `index`.
std::uint64_t key_of(std::size_t index) {
  std::uint64_t z = static_cast<std::uint64_t>(index) + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

PictureFrames::PictureFrames(const Picture& picture) : shapes_(picture.size()), made_(true) {
  // A shape shows on the frames from `from_frame` to `to_frame`, either end
  // open when 0 (Shape::shows_on); it adds its key where its run starts and
  // takes it away on the frame after its run.
  std::uint64_t open_below = 0;
  std::vector<std::pair<std::int64_t, std::uint64_t>> changes;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const Shape& s = picture[i];
    const std::int64_t from = s.from_frame == 0 ? std::numeric_limits<std::int64_t>::min() : s.from_frame;
    const std::int64_t after = s.to_frame == 0 ? std::numeric_limits<std::int64_t>::max() : std::int64_t{s.to_frame} + 1;
    if (from >= after) continue;  // shows on no frame
    const std::uint64_t key = key_of(i);
    if (s.from_frame == 0) open_below += key;
    else changes.emplace_back(from, key);
    if (s.to_frame != 0) changes.emplace_back(after, std::uint64_t{0} - key);
  }
  std::sort(changes.begin(), changes.end(), [](auto& a, auto& b) { return a.first < b.first; });
  sums_.push_back(open_below);
  for (auto& [frame, delta] : changes) {
    if (starts_.empty() || starts_.back() != frame) {
      starts_.push_back(frame);
      sums_.push_back(sums_.back());
    }
    sums_.back() += delta;
  }
}

std::size_t PictureFrames::stretch_of(int frame) const {
  return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), std::int64_t{frame}) -
                                  starts_.begin());
}

bool PictureFrames::same_on(const Picture& picture, int frame_a, int frame_b) const {
  if (made_ && picture.size() == shapes_) {
    const std::size_t a = stretch_of(frame_a), b = stretch_of(frame_b);
    if (a == b) return true;
    if (sums_[a] != sums_[b]) return false;
  }
  for (const Shape& s : picture)
    if (s.shows_on(frame_a) != s.shows_on(frame_b)) return false;
  return true;
}

}  // namespace engine
