#include "session/headless_session.h"

#include "session/mp3_length.h"
#include "engine/program_files.h"
#include "runtime/runtime.h"

namespace session {

HeadlessSession::HeadlessSession(const std::filesystem::path& root)
    : host(root),
      sound([root](const std::string& file) -> std::optional<double> {
        if (!engine::stays_in_program_folder(file)) return std::nullopt;
        return mp3_length_seconds((root / file).string());
      }),
      modules(host, kinds),
      player(sound, host, modules),
      stage(player),
      images(root.string()) {
  runtime::register_runtime(kinds);
}

}  // namespace session
