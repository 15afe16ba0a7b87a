#pragma once
// The always-on log sink. Every line passes the redactor before it is written or
// handed to listeners, so registered secrets (the API token) and the values of
// token-bearing fields never leave the process.
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4 };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }

  // Listeners run on the main thread only; lines written on other threads are queued
  // and handed over by Pump(), which the frame loop calls.
  static Event<LogLevel, const std::string&>& OnMessage();
  static void Pump();
  static void SetMainThread();  // the calling thread becomes the main thread

  // Lines below this level are not printed to stderr (listeners still get them).
  static void SetConsoleLevel(LogLevel level);
  // Lines are also appended to this file when set (empty path: off).
  static void SetFile(const std::string& path);

  // Secrets are replaced by "***" in every line, raw and percent-encoded.
  static void AddSecret(std::string_view secret);
  static void RemoveSecret(std::string_view secret);
  static void ClearSecrets();
  static std::string Redact(std::string_view text);
};

}  // namespace engine
