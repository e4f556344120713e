/*
 * Paints the stage into an image surface in memory through a StageFrame made for the one call,
 * then hands the surface to the PNG writer. The overload taking a folder only adds an image cache
 * that lasts for that call.
 */
#include "draw/png_snapshot.h"

#include <cairo.h>

#include <memory>

#include "draw/cairo_canvas.h"
#include "draw/png_encode.h"
#include "draw/stage_frame.h"

namespace draw {
bool write_stage_png(const std::function<void(engine::Canvas&)>& draw, int w, int h,
                     const std::string& path, ImageCache& images) {
  if (w <= 0 || h <= 0) return false;
  // The window's target is RGB24 too.
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  TextLayoutCache texts;
  StageFrame frame(images, texts);
  frame.update(surface.get(), draw);
  // Cairo records a drawing error in the surface instead of returning it, so the status is asked
  // again after painting.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  return write_rgb_png(surface.get(), path);
}

bool write_stage_png(const std::function<void(engine::Canvas&)>& draw, int w, int h,
                     const std::string& path, const std::string& root_folder) {
  ImageCache images(root_folder);
  return write_stage_png(draw, w, h, path, images);
}

}  // namespace draw
