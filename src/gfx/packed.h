// Run-length sprites: colour 0 is transparent. The block holds a row table
// (Height words, offsets of each row's first control byte) and the rows as
// runs: a control byte L * 2 + (1 if opaque), then an opaque run's L pixels.
#pragma once
#include <cstdint>

#include "gfx/sprite.h"

// Turns a Raw sprite into the RunLength form; any other format is left alone.
void PackSprite(Sprite& sprite);
// Draws a RunLength sprite at (x, y) without clipping.
void DrawPacked(const Sprite& sprite, int16_t x, int16_t y);
// Draws only the pixels inside ClipRect; x and y may lie anywhere.
void DrawPackedClipped(const Sprite& sprite, int16_t x, int16_t y);
