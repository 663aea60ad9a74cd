#include "bot.h"

#include <algorithm>
#include <cmath>

#include "crowd_sight.h"
#include "host/headless/headless.h"
#include "pc/mouse.h"
#include "pc/pc_keys.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/screen_state.h"

namespace runner {

namespace hl = platform::headless;

namespace {

constexpr int MaxStep = 40;  // pixels a frame
constexpr int AimY = 145;    // inside every person's hit rows

// Frames until the person's X lies in the door zone; large when it never will.
int FramesToDoor(const PersonSlot& p) {
  for (int k = 0; k < 200; ++k)
    if (InDoorZone(p.X + p.Velocity * k)) return k;
  return 1000;
}

}  // namespace

void Bot::MoveToward(int x, int y) {
  int cx = platform::MouseDriverX(), cy = platform::MouseDriverY();
  double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
  if (d > MaxStep) {
    x = cx + static_cast<int>(dx * MaxStep / d);
    y = cy + static_cast<int>(dy * MaxStep / d);
  }
  hl::MoveMouse(x, y);
}

void Bot::OnPage() {
  uint8_t state = ScreenState;
  if (state != lastState_) {
    if (state == 11) {
      phase_ = Phase::Failure;
      ++triesNow_;
    } else if (state == 0) {
      phase_ = Phase::Menu;
      triesNow_ = 1;
    } else if (lastState_ == 11) {
      phase_ = Phase::Play;  // a retry starts without its briefing
    } else if (lastState_ >= 1 && lastState_ <= 6 && state == lastState_ + 1) {
      tries_.push_back(triesNow_);
      triesNow_ = 1;
      phase_ = Phase::Briefing;
    } else if (lastState_ == 0) {
      phase_ = SkipBriefing ? Phase::Play : Phase::Briefing;
    }
    lastState_ = state;
  }
  if (phase_ == Phase::Play && state == 6 && TargetsLeft == 0) {
    tries_.push_back(triesNow_);
    phase_ = Phase::Victory;
    victorySeen_ = true;
    victoryPages_ = 0;
  }

  switch (phase_) {
    case Phase::Menu: {
      // Start, or after the victory the exit button.
      int x = victorySeen_ ? 152 : 88, y = victorySeen_ ? 152 : 103;
      MoveToward(x, y);
      bool over = platform::MouseDriverX() == x && platform::MouseDriverY() == y;
      hl::SetButtons(over ? 1 : 0);
      break;
    }
    case Phase::Briefing:
      break;
    case Phase::Play:
      Play();
      break;
    case Phase::Failure: {
      MoveToward(248, 89);
      bool over = platform::MouseDriverX() == 248 && platform::MouseDriverY() == 89;
      hl::SetButtons(over ? 1 : 0);
      break;
    }
    case Phase::Victory:
      // The screen empties the keyboard once its picture is in; a key pressed
      // after that ends it.
      if (++victoryPages_ % 10 == 3) hl::PressKey(platform::KeyOfChar('x'));
      break;
  }
}

void Bot::OnInputWait() {
  if (hl::Buttons() != 0) {
    hl::SetButtons(0);
    return;
  }
  // The last page of a briefing waits for a key or a click.
  hl::SetButtons(1);
  hl::At(hl::NowNs() + hl::MsToNs(100), [] { hl::SetButtons(0); });
  if (phase_ == Phase::Briefing) phase_ = Phase::Play;
}

void Bot::Play() {
  uint16_t buttons = 0;
  bool pressed = (hl::Buttons() & 1) != 0;
  if (TimeLeft <= 0 || TargetsLeft <= 0) {
    hl::SetButtons(0);
    return;
  }

  // Door: open for an invited person about to reach the zone, unless an
  // attacker gets there too.
  bool invitedComing = false, attackerComing = false;
  for (int i = 1; i <= SlotCount; ++i) {
    const PersonSlot& p = CrowdSlot[i];
    if (!p.Active) continue;
    for (int k = 1; k <= 3; ++k) {
      if (!InDoorZone(p.X + p.Velocity * k)) continue;
      invitedComing |= IsInvited(p.Kind);
      attackerComing |= IsTarget(p.Kind);
    }
  }
  if (invitedComing && !attackerComing) buttons |= 2;

  // Aim at the attacker nearest the door whose body the pointer can reach.
  int cx = platform::MouseDriverX(), cy = platform::MouseDriverY();
  int best = 0, bestFrames = 0, bestX = 0;
  bool bestReachable = false;
  for (int i = 1; i <= SlotCount; ++i) {
    const PersonSlot& p = CrowdSlot[i];
    if (!p.Active || !IsTarget(p.Kind)) continue;
    int left = std::max<int>(p.X, 2), right = std::min<int>(p.X + p.HitWidth, 315);
    int aim = -1;
    for (int off = 0; off <= (right - left) / 2 && aim < 0; ++off) {
      int centre = (left + right) / 2;
      for (int px : {centre - off, centre + off})
        if (px >= left && px <= right && SlotHitAt(px) == i) aim = px;
    }
    if (aim < 0) continue;
    bool reachable = std::hypot(aim - cx, AimY - cy) <= MaxStep;
    int frames = FramesToDoor(p);
    if (best == 0 || (reachable && !bestReachable) || (reachable == bestReachable && frames < bestFrames)) {
      best = i;
      bestFrames = frames;
      bestX = aim;
      bestReachable = reachable;
    }
  }
  if (best != 0) {
    MoveToward(bestX, AimY);
    // A shot needs the left button up in the frame before.
    if (bestReachable && !pressed) buttons |= 1;
  } else {
    MoveToward(158, AimY);
  }
  hl::SetButtons(buttons);
}

std::string Bot::Summary() const {
  std::string s = "bot: tries per mission won:";
  for (int t : tries_) s += " " + std::to_string(t);
  return s;
}

}  // namespace runner
