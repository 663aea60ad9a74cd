/*
 * Takes digits off the low end into a buffer, then appends them in reverse: -120 yields 0, 2, 1
 * and reads "-120".
 */
#include "input/number_text.h"

String255 NumberText(int16_t n) {
  char digits[8];
  int count = 0;
  int32_t value = n;  // wide enough for -(-32768)
  const bool negative = value < 0;
  if (negative) value = -value;
  // The body runs before the test, so 0 still gives one digit.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  String255 text;
  if (negative) text.Append('-');
  while (count > 0) text.Append(digits[--count]);
  return text;
}
