// Sprites: rectangles of pixels cut out of a page. A record is a value; a copy
// shares the pixel block and owns nothing.
#pragma once
#include <cstdint>

enum SpriteFormat : uint8_t { NoFormat = 0, Raw = 1, RunLength = 2 };

struct Sprite {
  uint8_t Format = NoFormat;
  uint16_t Height = 0;
  uint16_t Width = 0;
  uint8_t* Data = nullptr;  // the pixel block on the heap
  uint16_t Size = 0;        // length of the block in bytes
};

// A fresh Raw block of width x height bytes (the old block given back first).
void NewSprite(Sprite& sprite, uint16_t width, uint16_t height);
// Gives the block back; Format and Size keep their values.
void FreeSprite(Sprite& sprite);
// Copies the rectangle (x1, y1)-(x2, y2), corners included, out of DrawPage.
void CaptureSprite(Sprite& sprite, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Draws a Raw sprite opaque with its top-left pixel at (x, y).
void DrawSprite(const Sprite& sprite, int16_t x, int16_t y);
