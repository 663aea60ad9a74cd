// Loudness as broadcast meters measure it (ITU-R BS.1770, EBU R128): the
// signal K-weighted (a high shelf for the head, a high-pass below what the
// ear hears much of), its mean square over a 400 ms window, in LUFS. A short
// cue is measured by its loudest window, with silence around it: the
// momentary loudness a meter shows at its height. The sound build sets each
// cue's level by it, and the sound test checks the built files with it.
#pragma once
#include <cstddef>

namespace art {

// The loudest 400 ms momentary loudness of `count` mono samples (full scale
// 1.0) at `rate` samples a second, in LUFS; -inf for silence.
double MaxMomentaryLoudness(const float* samples, size_t count, int rate);

}  // namespace art
