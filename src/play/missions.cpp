/*
 * Row 0 of both tables is blank, so a mission's number is its index and 0 can mean no match.
 */
#include "play/missions.h"

const MissionRow MissionTable[MissionCount + 1] = {
    {},
    {2000, 5, 30, {1, 1, 0, 0, 0, 0}},
    {4000, 9, 50, {1, 1, 1, 0, 0, 0}},
    {1500, 8, 75, {0, 1, 0, 1, 0, 0}},
    {3000, 6, 75, {1, 1, 0, 0, 0, 1}},
    {2000, 15, 50, {1, 1, 1, 1, 1, 0}},
    {3500, 10, 70, {1, 1, 0, 1, 1, 1}},
};

const Password PasswordTable[MissionCount + 1] = {
    Password(), Password("QUINTAR"), Password("DOLMEXA"), Password("FARSTEIG"),
    Password("WELKRUD"), Password("TIMBRAX"), Password("GLOSVERN"),
};

uint8_t FindPassword(Password text) {
  // The scan goes on after a match, so of two equal passwords the later mission would win.
  uint8_t result = 0;
  for (uint8_t i = 1; i <= MissionCount; ++i)
    if (text == PasswordTable[i]) result = i;
  return result;
}
