// The PNG files the picture benchmarks draw, made at run time in a program
// folder of their own: large smooth pictures, a small one, a 7 MB picture
// of noise and a picture of the same file size that is mostly text chunks.
#pragma once
#include <filesystem>
#include <string>

namespace bench {

// Writes a smooth w x h picture to `path`; its pattern follows `seed`.
bool write_smooth_png(const std::filesystem::path& path, int w, int h, int seed);
// Writes a w x h picture of noise, which does not compress.
bool write_noise_png(const std::filesystem::path& path, int w, int h);
// Writes a smooth w x h picture carrying `chunks` zTXt chunks of about
// `chunk_bytes` each, each inflating to about 160 times its size.
bool write_text_chunk_png(const std::filesystem::path& path, int w, int h, int chunks, int chunk_bytes);

}  // namespace bench
