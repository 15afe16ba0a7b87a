#pragma once
// The content-delivery cache as the asset manager holds it (only the reference).
namespace Skarnvald {

class ICDNManager {
 public:
  virtual ~ICDNManager() = default;
};

}  // namespace Skarnvald
