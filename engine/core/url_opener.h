#pragma once
// Hands an address to the system's URL handler. Headless runs have none: the address
// is only recorded (the desktop backend installs a handler).
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct UrlOpener {
  static inline std::function<void(const std::string&)> handler;
  static std::vector<std::string>& opened() {
    static std::vector<std::string> list;
    return list;
  }
  static void Open(const std::string& url) {
    opened().push_back(url);
    if (auto h = handler) h(url);
  }
};

}  // namespace engine
