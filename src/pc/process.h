// Ending the program: a normal end with an exit code, or a run-time error
// ("Runtime error N" and its cause on stderr, exit code N): 2 file not found,
// 100 disk read error, 203 heap overflow, 204 invalid pointer.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The program's name, which leads each line it writes on stderr
// ("plantguard: ..."); set once by the program at start, "plantguard" until.
void SetProgramName(std::string_view name);
const std::string& ProgramName();

[[noreturn]] void Halt(int code);
[[noreturn]] void RunError(int code, const std::string& cause);

}  // namespace platform
