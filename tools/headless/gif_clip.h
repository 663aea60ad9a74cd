// An animated GIF of what the screen showed between two virtual times: each
// picture (the screen memory through the colour registers, so fades count)
// with the time it stayed on screen, scaled up by a whole factor.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace runner {

class GifClip {
 public:
  GifClip();
  ~GifClip();
  // Opens the file; false with the reason when it cannot be written.
  bool Open(const std::string& path, int scale, std::string& error);
  // The clip starts at virtual time ns with the picture on screen then.
  void Start(int64_t ns);
  // Called as the virtual clock moves on: the picture on screen now stays on it
  // from ns on.
  void Sample(int64_t ns);
  // Ends the clip at ns and closes the file; false with the reason on a write
  // failure.
  bool Finish(int64_t ns, std::string& error);
  bool Started() const;
  int Frames() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace runner
