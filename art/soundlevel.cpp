// The sound build's meter: prints the loudness (the loudest momentary, in
// LUFS) and the peak (dBFS) of a raw file of 32-bit float mono samples, for
// art/soundbuild.sh to set a cue's level by.
// Usage: pg_soundlevel FILE RATE
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "loudness.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pg_soundlevel FILE RATE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int rate = std::atoi(argv[2]);
  if (!in || bytes.size() % sizeof(float) != 0 || rate <= 0) {
    std::fprintf(stderr, "pg_soundlevel: %s is no raw float mono file, or %s no rate\n", argv[1], argv[2]);
    return 1;
  }
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(samples.data()));
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  const double loudness = art::MaxMomentaryLoudness(samples.data(), samples.size(), rate);
  if (peak == 0) {
    std::fprintf(stderr, "pg_soundlevel: %s is silent\n", argv[1]);
    return 1;
  }
  std::printf("%.2f %.2f\n", loudness, 20 * std::log10(peak));
  return 0;
}
