#pragma once
// Where a test finds the source tree and the build tree: the environment CTest sets
// (SKV_SOURCE_DIR, SKV_BINARY_DIR), else the folders CMake configured the test binary in
// (SKV_TEST_SOURCE_DIR, SKV_TEST_BINARY_DIR, defined for every test target), so a test run
// by hand, from any folder and any build folder, finds the same files.
#include <cstdlib>
#include <filesystem>

namespace engine::testing {

inline std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("SKV_SOURCE_DIR"); dir && *dir) return dir;
#ifdef SKV_TEST_SOURCE_DIR
  return SKV_TEST_SOURCE_DIR;
#else
  return std::filesystem::current_path();
#endif
}

inline std::filesystem::path BinaryDir() {
  if (const char* dir = std::getenv("SKV_BINARY_DIR"); dir && *dir) return dir;
#ifdef SKV_TEST_BINARY_DIR
  return SKV_TEST_BINARY_DIR;
#else
  return std::filesystem::current_path();
#endif
}

}  // namespace engine::testing
