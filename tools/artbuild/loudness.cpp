#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

namespace art {

namespace {

// A second-order filter section, direct form II transposed.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double s1 = 0, s2 = 0;
  double Run(double x) {
    const double y = b0 * x + s1;
    s1 = b1 * x - a1 * y + s2;
    s2 = b2 * x - a2 * y;
    return y;
  }
};

// The K-weighting's two stages at any rate, from their analogue shapes
// (the standard gives the coefficients at 48 kHz only).
Biquad Shelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1 + k / q + k * k;
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

}  // namespace

double MaxMomentaryLoudness(const float* samples, size_t count, int rate) {
  Biquad shelf = Shelf(rate), highPass = HighPass(rate);
  const size_t window = static_cast<size_t>(std::lround(0.4 * rate));
  std::deque<double> squares;
  double sum = 0, loudest = 0;
  // Every window that holds part of the sound, the silence after it too.
  for (size_t i = 0; i < count + window; ++i) {
    const double y = highPass.Run(shelf.Run(i < count ? samples[i] : 0.0));
    squares.push_back(y * y);
    sum += y * y;
    if (squares.size() > window) {
      sum -= squares.front();
      squares.pop_front();
    }
    loudest = std::max(loudest, sum / static_cast<double>(window));
  }
  return loudest > 0 ? -0.691 + 10 * std::log10(loudest) : -std::numeric_limits<double>::infinity();
}

}  // namespace art
