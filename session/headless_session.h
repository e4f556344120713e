// A headless run of the course: the same engine and shell as the window,
// with a recording sound system and no display.
#pragma once
#include <filesystem>
#include <memory>

#include "draw/image_cache.h"
#include "session/folder_host.h"
#include "engine/file_module_source.h"
#include "engine/kinds.h"
#include "engine/player.h"
#include "engine/recording_sound.h"
#include "shell/loader_clips.h"

namespace session {

struct HeadlessSession {
  explicit HeadlessSession(const std::filesystem::path& root);

  FolderHost host;
  engine::RecordingSound sound;
  engine::KindRegistry kinds;
  engine::FileModuleSource modules;
  engine::Player player;
  shell::ModuleStage stage;
  draw::ImageCache images;  // the pictures of its snapshots, kept from one to the next
};

}  // namespace session
