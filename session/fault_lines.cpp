/*
 * Counts faults by their newlines, passing text through until the limit and only counting after
 * it.
 */
#include "session/fault_lines.h"

#include <cstring>

namespace session {

std::streamsize FaultLines::xsputn(const char* s, std::streamsize n) {
  const char* end = s + n;
  while (s < end) {
    const char* line_end = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
    const char* stop = line_end ? line_end + 1 : end;
    if (shown_ < kShown) out_.write(s, stop - s);
    in_line_ = !line_end;
    // Counted only once the newline arrives, so a line written in pieces is shown or held back
    // whole.
    if (line_end) ++(shown_ < kShown ? shown_ : held_back_);
    s = stop;
  }
  return n;
}

int FaultLines::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

void FaultLines::tell_rest() {
  // A held-back line still lacking its newline counts too.
  if (in_line_ && shown_ >= kShown) ++held_back_, in_line_ = false;
  if (held_back_ == 0) return;
  out_ << "\xE2\x80\xA6 and " << held_back_ << " more fault" << (held_back_ == 1 ? "" : "s") << "\n";
  out_.flush();
  // The shown count stays, so later faults remain held back.
  held_back_ = 0;
}

}  // namespace session
