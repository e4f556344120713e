/*
 * Wires up a run without a display; members are built in declaration order, so each can be handed
 * the ones before it.
 */
#include "session/headless_session.h"

#include <memory>

#include "engine/program_files.h"
#include "session/mp3_length.h"
#include "runtime/runtime.h"

namespace session {

HeadlessSession::HeadlessSession(const std::filesystem::path& root)
    : host(root),
      sound([root, lengths = std::make_shared<Mp3Lengths>()](const std::string& file) -> std::optional<double> {
        // Copies of this function share one length cache through lengths.
        if (!engine::stays_in_program_folder(file)) return std::nullopt;
        return lengths->of(root / file);
      }),
      modules(host, kinds),
      player(sound, host, modules),
      stage(player),
      images(root.string()) {
  runtime::register_runtime(kinds);
}

}  // namespace session
