// The built-in player: reads the game's state directly and drives the mouse
// and keys of the headless machine as a hand would (the pointer moves at most
// 40 pixels a frame). It starts mission 1 from the menu, waits for each
// briefing's last page and clicks, plays, retries a failed mission, presses a
// key on the victory screen and then leaves through the menu's exit button.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace runner {

class Bot {
 public:
  // Called as each page is shown.
  void OnPage();
  // Called when the program waits for input and nothing is scheduled.
  void OnInputWait();
  // Tries each mission took before it was won, missions 1..6 in order.
  const std::vector<int>& Tries() const { return tries_; }
  std::string Summary() const;

 private:
  enum class Phase { Menu, Briefing, Play, Failure, Victory };
  void MoveToward(int x, int y);
  void Play();

  Phase phase_ = Phase::Menu;
  uint8_t lastState_ = 0;
  bool victorySeen_ = false;
  int victoryPages_ = 0;
  int triesNow_ = 1;
  std::vector<int> tries_;
};

}  // namespace runner
