// libFuzzer target: arbitrary bytes as lobby-socket messages.
#include "fuzz/fuzz_support.h"
#include "lobby/lobby_message.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Skarnvald::fuzzing::QuietLog();
  return 0;
}

// The result is dropped because only a crash or sanitizer report counts here; a message the reader
// rejects is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  (void)Skarnvald::LobbyMessage::LobbyMessageFromText(Skarnvald::fuzzing::Text(data, size), &error);
  return 0;
}
