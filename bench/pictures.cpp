/*
 * Fills a temporary program folder with generated pictures and small modules that show them, then
 * times drawing those modules. Each measurement opens a fresh session on the folder by module
 * name, so no decoded picture carries over from the one before. Most figures are set against a
 * simpler module or a shorter run, and the printed ratio tells how the cost grows.
 */
#include "bench/pictures.h"

#include <cairo.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/picture_files.h"
#include "bench/timing.h"
#include "draw/stage_frame.h"
#include "session/headless_session.h"
#include "session/stage_snapshot.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// A program folder of its own, gone when the benchmarks end.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "course_pictures_XXXXXX").string();
    // mkdtemp writes the final name into `pattern` itself. On failure path_ stays empty, which the
    // destructor and run_picture_benchmarks() both test for.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Folder() {
    // With an error code the removal does not throw out of the destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One list item, indented to sit under the `picture:` key that write_module() writes.
std::string image(const std::string& file, double x, double y, double w, double h) {
  std::ostringstream s;
  s << "      - {image: \"img/" << file << "\", box: [" << x << ", " << y << ", " << w << ", " << h << "]}\n";
  return s.str();
}

// A module of the shapes, with a bar that moves on every frame.
void write_module(const fs::path& root, const std::string& name, const std::string& shapes) {
  std::ofstream y(root / "Content" / (name + ".yaml"));
  y << "module: " << name << "\nroot: main\nclasses:\n  main:\n    frames: 12\n    place:\n";
  // Twelve bars, each on a single frame: bar4 is there on frame 4 only, at x 120. A tick therefore
  // always changes the picture.
  for (int f = 1; f <= 12; ++f)
    y << "      - {name: bar" << f << ", class: bar, frames: [" << f << ", " << f << "], at: [" << 30 * f << ", 50]}\n";
  y << "    picture:\n" << shapes << "  bar:\n    picture: [{rect: [0, 0, 40, 300], fill: \"#cc3333\"}]\n";
}

bool make_folder(const fs::path& root) {
  fs::create_directories(root / "Content");
  fs::create_directories(root / "img");
  bool ok = true;
  // After the first failure `ok` stays false and no further picture is written.
  for (int i = 0; i < 3; ++i) ok = ok && write_smooth_png(root / "img" / ("big" + std::to_string(i) + ".png"), 2800, 2800, i);
  // The last two match in pixels and nearly in file size: 1528 * 1528 * 3 is about 7.0 million
  // bytes of noise, and 900 chunks of 7800 bytes come to about the same.
  ok = ok && write_smooth_png(root / "img/huge0.png", 4096, 3906, 5) && write_smooth_png(root / "img/small.png", 200, 200, 1) &&
       write_noise_png(root / "img/honest.png", 1528, 1528) &&
       write_text_chunk_png(root / "img/text_chunks.png", 1528, 1528, 900, 7800);
  if (!ok) return false;
  std::error_code ec;
  // The same bytes under nineteen more names, so the module "twenty" has twenty separate files to
  // load.
  for (int i = 1; i < 20; ++i) fs::copy_file(root / "img/huge0.png", root / "img" / ("huge" + std::to_string(i) + ".png"), ec);

  auto full = [](const std::string& f) { return image(f, 0, 0, 800, 600); };
  write_module(root, "three", full("big0.png") + full("big1.png") + full("big2.png"));
  write_module(root, "one", full("big0.png"));
  // 40 columns of 20 by 25 rows of 24 fill the same 800x600 box as `full`. Shape 85 is at x 100, y
  // 48.
  auto grid = [](const std::string& f) {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += image(f, (i % 40) * 20, (i / 40) * 24, 20, 24);
    return s;
  };
  write_module(root, "thousand_large", grid("huge0.png"));
  write_module(root, "thousand_small", grid("small.png"));
  // The box of a single grid cell, so the drawn size matches that of "thousand_large".
  write_module(root, "one_large", image("huge0.png", 0, 0, 20, 24));
  std::string twenty;
  // Five to a row: picture 7 is in column 2 of row 1, at x 320, y 160.
  for (int i = 0; i < 20; ++i) twenty += image("huge" + std::to_string(i) + ".png", (i % 5) * 150 + 20, (i / 5) * 140 + 20, 100, 100);
  write_module(root, "twenty", twenty);
  write_module(root, "text_chunks", full("text_chunks.png"));
  write_module(root, "honest", full("honest.png"));
  return true;
}

// Milliseconds of `snapshots` snapshots of the module, a tick apart, its
// pictures decoded afresh for the first.
double snapshots_ms(const fs::path& root, const std::string& module, int snapshots = 1) {
  session::HeadlessSession s(root);
  s.sound.set_virtual(2);
  // -1 stands for a module that could not be shown.
  if (!s.stage.show(module)) return -1;
  std::string error;
  const std::string png = (root / "snapshot.png").string();
  // The clock starts after show(), so opening the module is left out, while writing the PNG file
  // is counted.
  auto start = Clock::now();
  for (int i = 0; i < snapshots; ++i) {
    // The ticks between snapshots are on the clock too.
    if (i > 0) s.player.tick();
    session::write_stage_snapshot(s.player, png, s.images, error);
  }
  return ms_since(start);
}

// Here `f` returns its own time, so the session it sets up stays out of the figure.
template <typename F>
double median_of(int runs, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) t.push_back(f());
  return median(std::move(t));
}

// Milliseconds of the first frame of a full-screen window on the module.
double first_window_frame_ms(const fs::path& root, const std::string& module) {
  session::HeadlessSession s(root);
  s.sound.set_virtual(2);
  if (!s.stage.show(module)) return -1;
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
  // A new cache rather than the session's, so the timed frame starts with no picture decoded.
  draw::ImageCache images(root.string());
  draw::TextLayoutCache texts;
  draw::StageFrame frame(images, texts);
  auto start = Clock::now();
  frame.update(target, [&](engine::Canvas& c) { s.player.draw(c); });
  double ms = ms_since(start);
  cairo_surface_destroy(target);
  return ms;
}

}  // namespace

void run_picture_benchmarks(std::ostream& out) {
  // Declared first and kept to the end, as the sessions below read their files from it.
  Folder folder;
  const fs::path& root = folder.path();
  if (root.empty() || !make_folder(root)) {
    out << "pictures: cannot make the pictures in " << fs::temp_directory_path().string() << "\n";
    return;
  }
  double window = median_of(3, [&] { return first_window_frame_ms(root, "three"); });
  out << "three 2800x2800 pictures stacked: first full-screen window frame at 1920x1080 " << window << " ms\n";

  // With 90 ms for three and 40 for one the ratio is 0.75; above 1, stacking costs more than three
  // separate snapshots.
  double three = median_of(3, [&] { return snapshots_ms(root, "three"); });
  double one = median_of(3, [&] { return snapshots_ms(root, "one"); });
  out << "  a snapshot of them " << three << " ms; of one of them " << one << " ms (three such: " << 3 * one
      << " ms, ratio " << three / (3 * one) << ")\n";

  // `small` carries the cost of a thousand shapes and `decode` that of one large picture. At 300
  // ms against 50 + 200 the ratio is 1.2; decoding again for each shape would push it far higher.
  double large = median_of(3, [&] { return snapshots_ms(root, "thousand_large"); });
  double small = median_of(3, [&] { return snapshots_ms(root, "thousand_small"); });
  double decode = median_of(3, [&] { return snapshots_ms(root, "one_large"); });
  out << "one 4096x3906 picture in 1000 shapes: a snapshot " << large << " ms; of a 200x200 one " << small
      << " ms, and of the large one in one shape " << decode << " ms (ratio " << large / (small + decode) << ")\n";

  // Single runs, not medians. A ratio near 10 means each later snapshot costs as much as the
  // first, one near 1 that the later ones add little.
  double ten = snapshots_ms(root, "twenty", 10);
  double single = snapshots_ms(root, "twenty", 1);
  out << "twenty 4096x3906 pictures in 100x100 boxes, a bar moving: one snapshot " << single
      << " ms; ten a tick apart " << ten << " ms (ratio " << ten / single << ")\n";

  // Pixel size and file size are alike in both, so the ratio sets the cost of the text chunks
  // against that of real picture data.
  double chunks = median_of(3, [&] { return snapshots_ms(root, "text_chunks"); });
  double honest = median_of(3, [&] { return snapshots_ms(root, "honest"); });
  out << "a 7 MB PNG of 900 zTXt chunks: a snapshot " << chunks << " ms; of an honest 7 MB PNG " << honest
      << " ms (ratio " << chunks / honest << ")\n";
}

}  // namespace bench
