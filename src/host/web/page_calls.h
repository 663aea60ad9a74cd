// What the web machine and the page's script call of each other, all in one
// place. The machine asks the page through the calls below, each one EM_JS
// function of page_calls.cpp that calls one name of the global PG; the
// page's side, with every name of PG and the program's three exports it
// calls, is src/host/web/page/bridge.js. The exports (EMSCRIPTEN_KEEPALIVE):
// pg_save_replay (web_replays.cpp), the recording so far for the page's Save
// replay, and pg_test_state and pg_test_page_crc (app/web_main.cpp), the
// game's state and the checksum of the page shown for the browser tests. Called only by the web machine (web_machine.cpp,
// web_replays.cpp), never by game code.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::web::page {

// ---- the page's events (input.js's queue), numbered as input.js's EVENT ----
enum EventKind {
  PointerMove = 1,
  ButtonState = 2,
  KeyPress = 3,
  StageResized = 4,
  DoorKeyDown = 5,  // a key press as KeyPress, taken by the door key in play
  DoorModeChosen = 6,
  DoorKeyUp = 7,
  PadChanged = 8,  // the pad in use
};

// Each kind's fields, in the order input.js's EVENT_FIELDS names them. A
// flag is 1 or 0.
struct PointerFields {
  double x, y;  // CSS pixels of the stage
};
struct ButtonFields {
  double shoot;     // the left button's holders: the mouse's left button, a finger
  double mouseDoor; // the mouse's right button
  double pageDoor;  // the page's door: the Door button, a second finger
};
struct KeyFields {
  double ctrl, alt, shift, repeat;
};
struct DoorModeFields {
  double toggle;  // the door toggles, rather than held
};
struct PadFields {
  double buttons;  // PadButton bits (host/common/controls.h)
  double leftX, leftY, rightX, rightY;  // the sticks, -1 to 1
};
union EventFields {
  PointerFields pointer;
  ButtonFields buttons;
  KeyFields key;  // KeyPress, DoorKeyDown
  DoorModeFields doorMode;
  PadFields pad;
};

constexpr int EventTextBytes = 32;
struct Event {
  int kind = 0;
  EventFields fields{};
  char code[EventTextBytes] = {};  // a key's KeyboardEvent.code and .key
  char key[EventTextBytes] = {};
};

struct StageSize {
  double width, height;  // CSS pixels
  double ratio;          // device pixels a CSS pixel
};

// ---- the machine's calls, each with the name of PG it calls ----
double NowMs();                      // performance.now()
double LocalSeconds();               // seconds since the local midnight
bool SeedParam(uint32_t& seed);      // the page address's ?seed=N, if any
StageSize Stage();                   // PG.stageSize
bool NextEvent(Event& event);        // the oldest of PG.queue, false for none
void PlaceCanvas(double left, double top, double width, double height, int w, int h);  // PG.placeCanvas
void Draw(const uint8_t* rgba);      // PG.draw: 320x200 RGBA pixels, nullptr for black
void ShowMemory(const uint8_t* screen, const uint8_t* registers);  // PG.showMemory
void PageShown();                    // PG.pageShown
void Wait(uint32_t ms);              // PG.wait: gives the browser the thread for ms, or until an event
void End(int code, const std::string& message);  // PG.end: the program's end
void ReplayOver(const std::string& how);          // PG.replayOver
std::string LanguageWishes();        // PG.languageWishes
void LanguageShown(const std::string& language, const std::string& languages);  // PG.languageShown
void LoadSounds(const std::string& names);        // PG.loadSounds: the cues' names, by spaces
void PlayCue(std::string_view name, int voice);   // PG.playCue
void Rumble();                       // PG.rumble
void InPlay(bool now);               // PG.inPlay
int ReplayWanted();                  // PG.replayWanted: a size, -1 for none, -2 refused
void ReplayTake(char* name, int nameBytes, uint8_t* bytes);  // PG.replayTaken: its name and bytes
void RecordingStarted();             // PG.recordingStarted
void Recording(const uint8_t* bytes, int size);  // PG.recording: a copy for Save replay

}  // namespace platform::web::page
