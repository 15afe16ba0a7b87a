#pragma once
// The game manager's start of the game after a successful connect: the create-account
// page for a new user, the first page otherwise. The game manager implements it and
// provides it through engine::Links; tests provide a fake.
namespace Skarnvald {

class IGameStarter {
 public:
  virtual ~IGameStarter() = default;
  virtual void StartGame(bool isNewUser) = 0;
};

}  // namespace Skarnvald
