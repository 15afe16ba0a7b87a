#pragma once
// What ties the process-wide managers together once they exist, so none of them has to
// know when the others are made:
//  - the battle engine's events that switch the quality adaptation on and off (from the
//    battle scene being ready or a local battle beginning until the scene closes or the
//    local battle ends) and that let idle audio sources drop their clips (a match starts,
//    the battle scene is about to close);
//  - the content services the asset manager starts when its content brings none.
//
// The component sits on the game manager's node. The battle engine appears with the
// battle manager, later in the start-up, so the component subscribes as soon as an
// engine exists, and again when the engine it knew is replaced.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class World;
}

namespace Skarnvald {

class AssetManager;
class BattleEngine;
class SynergyConfig;
class CaptainPictureConfig;
class UnitPictureConfig;

class ManagerWiring : public engine::Cloneable<ManagerWiring> {
 public:
  // The component types of the managers the start-up makes from content.
  static void RegisterComponentTypes();
  // Gives the asset manager the services its content did not bring: a unit catalogue
  // (kept on its node), a realm manager, a video manager and a content-delivery cache.
  // The catalogue's records are completed from the model-scale tables and its synergies
  // set up in a synergy config beside the asset manager, whose art is read from content
  // before the catalogue is asked for; an outcome other than success
  // ends the start-up as failed, with the reason.
  static void ProvideServices(AssetManager& assets);
  // The synergy set of the running catalogue (null before ProvideServices).
  static SynergyConfig* Synergies();
  // The captain pictures of the running catalogue (null before ProvideServices).
  static CaptainPictureConfig* CaptainPictures();
  // The unit pictures the content names; null before the asset manager starts.
  static const UnitPictureConfig* UnitPictures();
  // Reads the unit and captain picture configs of the content beside `assets` (the
  // catalogue's start does it before its REST call; pages drawn without it call it).
  static engine::Routine ReadPictures(AssetManager& assets);
  // A holder's unit pictures that its own content left empty take the shared ones.
  static void FillUnitPictures(UnitPictureConfig& pictures);

  // The battle engine whose events are subscribed (null when none).
  BattleEngine* AttachedEngine() const;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Attach();
  void Detach();

  engine::Weak<BattleEngine> engine_;
  std::vector<engine::Subscription> handles_;
};

}  // namespace Skarnvald
