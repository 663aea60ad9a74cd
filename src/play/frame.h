// One frame of play: the street, the door, the shot, the crowd with the door
// zone, the clock and quota, the hit burst, the pop-ups and the crosshair,
// composed on the back page and shown.
#pragma once
#include <cstdint>

inline constexpr int16_t DoorX = 135, DoorY = 121;
inline constexpr int16_t DoorZoneLeft = 135;
inline constexpr int16_t DoorZoneRight = 179;
inline constexpr int16_t DoorZoneWidth = 37;  // the same for every kind
inline constexpr int16_t HitBottom = 167;     // the hit box is StreetY < y < HitBottom
inline constexpr int16_t ClockX = 265, QuotaX = 125, CounterY = 182;
inline constexpr uint8_t CounterColour = 93;

extern int16_t TimeLeft;     // the mission clock, in frames; may go negative
extern int16_t TargetsLeft;  // targets still to shoot
extern uint8_t DoorState;    // 0 closed, 1 half open, 2 open
extern uint8_t PrevButtons;  // the buttons as the previous frame's shot step saw them
extern uint8_t BurstFrame;   // 0 no burst, else the burst frame to draw (1..4)
extern int16_t BurstX, BurstY;

void UpdateFrame();
// Empties the crowd and the pop-ups, stops the burst and closes the door.
void ResetMission();
// Takes one unit from the clock and draws it.
void TickClock();

// The mission's clock, quota, door and burst back to zero, as at program start.
void ResetFrame();
