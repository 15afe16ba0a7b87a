#pragma once
// What the fuzz targets of outside readers share: quiet logging and a view of the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"

namespace Skarnvald::fuzzing {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Readers log every bad input; at millions of inputs a second only crashes may print.
inline void QuietLog() { engine::Log::SetConsoleLevel(engine::LogLevel::Exception); }

}  // namespace Skarnvald::fuzzing
