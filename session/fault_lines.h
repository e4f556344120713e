// The faults of one run as a person reads them: a line each for the first
// kShown, and past those only how many more there were ("… and 12 more
// faults"), so that a file with a fault on every line cannot flood the
// terminal. Written to as a stream, a line per fault.
#pragma once
#include <ostream>
#include <streambuf>

namespace session {

class FaultLines : public std::streambuf {
 public:
  static constexpr long kShown = 100;

  explicit FaultLines(std::ostream& out) : out_(out) {}
  ~FaultLines() override { tell_rest(); }
  FaultLines(const FaultLines&) = delete;
  FaultLines& operator=(const FaultLines&) = delete;

  // Says how many lines were held back since it last spoke, if any.
  void tell_rest();

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  std::ostream& out_;
  long shown_ = 0;        // whole lines passed on
  long held_back_ = 0;    // whole lines not passed on, not told yet
  bool in_line_ = false;  // a line has begun and not ended
};

}  // namespace session
