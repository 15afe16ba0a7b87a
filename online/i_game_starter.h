#pragma once
// The game manager's start of the game after a successful connect: the create-account
// page for a new user, the first page otherwise. The game manager implements it and
// registers itself; tests register a fake.
namespace Skarnvald {

class IGameStarter {
 public:
  virtual ~IGameStarter() = default;
  virtual void StartGame(bool isNewUser) = 0;

  static IGameStarter* Current() { return current_; }
  static void SetCurrent(IGameStarter* starter) { current_ = starter; }

 private:
  static inline IGameStarter* current_ = nullptr;
};

}  // namespace Skarnvald
