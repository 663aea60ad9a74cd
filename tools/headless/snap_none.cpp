#include <iostream>

#include "snap.h"

namespace runner {

// The WebAssembly build has no image library; its traces carry the picture's
// checksum all the same.
void Snap(const std::string& path) {
  std::cerr << "plantguard-headless: snaps are not supported in this build (" << path << ")\n";
}

}  // namespace runner
