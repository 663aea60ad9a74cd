/*
 * The menu is a loop of frames: picture, lit button, pointer, page shown, a short wait, then the
 * keyboard. Start and a password act by changing ScreenState, which is tested once at the end of
 * each frame and ends the loop. Password entry is a loop of its own inside one such frame and
 * holds the menu until Enter. Leaving the program goes through ExitSequence, which does not come
 * back.
 */
#include "game/menu.h"

#include "gfx/font.h"
#include "gfx/packed.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "gfx/sprite.h"
#include "input/delay.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "pc/process.h"
#include "pc/sound.h"
#include "play/catalogue.h"
#include "play/editions.h"
#include "play/fade.h"
#include "play/run_mission.h"
#include "play/screen_state.h"

Password TypedPassword;

namespace {

constexpr uint8_t Escape = 27, Backspace = 8, Enter = 13;
constexpr uint8_t PromptColour = 255;

// A button is under the pointer strictly inside its hot rectangle.
struct MenuButton {
  uint16_t Left, Right, Top, Bottom;
  int16_t HighlightX, HighlightY;
};
// Left, right, top and bottom, then where the highlight is drawn. As the bounds are exclusive,
// this button reacts at x 64..113 and y 87..120.
constexpr MenuButton StartButton{63, 114, 86, 121, 48, 80};
constexpr MenuButton ExitButton{128, 176, 145, 159, 111, 128};
constexpr MenuButton PasswordButton{194, 248, 94, 116, 181, 81};

// Every bound asks the driver afresh.
bool UnderPointer(const MenuButton& button) {
  return MouseX() > button.Left && MouseX() < button.Right && MouseY() > button.Top && MouseY() < button.Bottom;
}

void FadeOutMenu() { Fade(MenuPalette, 60, 0, -3); }

[[noreturn]] void ExitSequence() {
  FadeOutMenu();
  ShutDown();
  platform::Halt(0);
}

// The black box comes first, since it would cover the highlight and the prompt.
void DrawPasswordPanel() {
  DrawPasswordBox();
  DrawPackedClipped(MenuHighlight, PasswordButton.HighlightX, PasswordButton.HighlightY);
  DrawText(204, 90, PromptColour, ChosenEdition().Prompt, Clipped);
}

// Blocks until Enter; the mission of a matching password becomes the next state.
void PasswordEntry() {
  FlushKeyboard();
  // Emptied on entry, so the last word typed stays in TypedPassword after Enter.
  TypedPassword = Password();
  DrawPasswordPanel();
  ShowPage();
  uint8_t key;
  do {
    key = TakeKey();
    // Small letters become capitals, so 'a' is stored as 'A'. Keys that are neither letters nor
    // Backspace leave the word alone but still sound and redraw.
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    LastKey = key;
    platform::PlayCue(platform::Cue::Key);
    if (key >= 'A' && key <= 'Z') TypedPassword.Append(static_cast<char>(key));
    if (key == Backspace) TypedPassword.DropLast();
    UsePage(DrawToBackPage);
    // The box's black fill wipes the old word, without which a letter taken off by Backspace would
    // stay visible.
    DrawPasswordPanel();
    DrawText(197, 103, PromptColour, TypedPassword, Clipped);
    ShowPage();
  } while (key != Enter);
  // If this gives MenuScreen, RunMenu simply carries on with its next frame.
  ScreenState = FindPassword(TypedPassword);
  FlushKeyboard();
}

}  // namespace

void DrawPasswordBox() {
  // Five overlapping boxes make a stepped outline that reaches over x 186..257 and y 85..126.
  FillBox(186, 94, 257, 117, 0);
  FillBox(191, 87, 250, 94, 0);
  FillBox(199, 85, 243, 87, 0);
  FillBox(192, 116, 255, 122, 0);
  FillBox(201, 121, 247, 126, 0);
}

void RunMenu() {
  LoadFont("fonts/vorla.fn");
  SetClip(0, 0, 319, 199);
  MouseRangeX(0, 320);
  MouseRangeY(0, 200);
  // Resting on the failure screen's retry button sets this even when the player then picks the
  // menu; cleared here, it cannot skip the briefing of the next game.
  SkipBriefing = 0;
  SetPalette(MenuPalette);
  FlushKeyboard();
  for (;;) {
    UsePage(DrawToBackPage);
    DrawSprite(MenuPicture, 0, 0);
    if (MouseX() > 282 && MouseY() > 191) DrawSprite(CornerPicture, 29, 53);
    // No press edge: a held button acts as soon as the pointer is inside.
    if (UnderPointer(StartButton)) {
      DrawPackedClipped(MenuHighlight, StartButton.HighlightX, StartButton.HighlightY);
      if (MouseButtons() == 1) {
        platform::PlayCue(platform::Cue::Button);
        FadeOutMenu();
        // The rest of the frame still runs; the test at the end of the loop returns.
        ScreenState = FirstMission;
      }
    }
    if (UnderPointer(ExitButton)) {
      DrawPackedClipped(MenuHighlight, ExitButton.HighlightX, ExitButton.HighlightY);
      if (MouseButtons() == 1) {
        platform::PlayCue(platform::Cue::Button);
        ExitSequence();
      }
    }
    if (UnderPointer(PasswordButton)) {
      DrawPackedClipped(MenuHighlight, PasswordButton.HighlightX, PasswordButton.HighlightY);
      if (MouseButtons() == 1) {
        platform::PlayCue(platform::Cue::Button);
        PasswordEntry();
      }
    }
    DrawPackedClipped(MenuCursor, static_cast<int16_t>(MouseX()), static_cast<int16_t>(MouseY()));
    ShowPage();
    WaitHundredths(5);
    // Tested before ScreenState, so Escape ends the program even in a frame that has just chosen a
    // mission.
    if (KeyIfPressed() == Escape) ExitSequence();
    if (ScreenState != MenuScreen) return;
  }
}

void ResetMenu() {
  TypedPassword = Password();
}
