#pragma once
// Where the session store announces the selected captain: the lobby manager, which
// sends it to the current lobby.
#include <string>

namespace Skarnvald {

class ILobbyCaptainSink {
 public:
  virtual ~ILobbyCaptainSink() = default;
  virtual bool HasCurrentLobby() const = 0;
  virtual void ChangeCaptain(const std::string& captainID, const std::string& userID) = 0;
};

}  // namespace Skarnvald
