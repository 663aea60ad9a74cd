#include "gif_clip.h"

namespace runner {

// The WebAssembly build has no GIF library: a clip cannot be opened there, so
// nothing else of it is ever reached.
struct GifClip::State {};

GifClip::GifClip() : state_(std::make_unique<State>()) {}
GifClip::~GifClip() = default;

bool GifClip::Open(const std::string&, int, std::string& error) {
  error = "GIF clips are not supported in this build";
  return false;
}
void GifClip::Start(int64_t) {}
void GifClip::Sample(int64_t) {}
bool GifClip::Finish(int64_t, std::string& error) {
  error = "GIF clips are not supported in this build";
  return false;
}
bool GifClip::Started() const { return false; }
int GifClip::Frames() const { return 0; }

}  // namespace runner
