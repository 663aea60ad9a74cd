// A notice in the window's title ("Plant Guard: saved plantguard-0001.png",
// "Plant Guard: Sound off") that gives way to the window's own title after
// three seconds.
#pragma once
#include <cstdint>
#include <string>

namespace platform::sdl {

// Shows "title: notice", `title` being the window's own.
void ShowTitleNotice(const char* title, const std::string& notice);
// Gives the window back its own title once the notice has been up long
// enough, at count `now` of the machine's clock.
void EndTitleNotice(const char* title, uint64_t now);

}  // namespace platform::sdl
