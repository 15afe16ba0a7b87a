#pragma once
// Hands an address to the system's URL handler: the desktop backend provides one as a link
// (engine/core/links.h); headless runs have none and the address is only recorded.
#include <string>
#include <vector>

#include "engine/core/links.h"

namespace engine {

class IUrlHandler {
 public:
  virtual ~IUrlHandler() = default;
  virtual void OpenURL(const std::string& url) = 0;
};

struct UrlOpener {
  static std::vector<std::string>& opened() {
    static std::vector<std::string> list;
    return list;
  }
  static void Open(const std::string& url) {
    opened().push_back(url);
    if (IUrlHandler* handler = Links::Get<IUrlHandler>()) handler->OpenURL(url);
  }
};

}  // namespace engine
