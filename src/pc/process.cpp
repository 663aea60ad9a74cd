/*
 * Both endings go through MachineExit; only a run-time error passes a message.
 */
#include "pc/process.h"

#include "pc/machine.h"

namespace platform {

namespace {
std::string Name = "plantguard";
}  // namespace

void SetProgramName(std::string_view name) { Name = name; }
const std::string& ProgramName() { return Name; }

void Halt(int code) { MachineExit(code, ""); }

// Code 2 without a cause gives "Runtime error 2", with no colon.
void RunError(int code, const std::string& cause) {
  std::string message = "Runtime error " + std::to_string(code);
  if (!cause.empty()) message += ": " + cause;
  MachineExit(code, message);
}

}  // namespace platform
