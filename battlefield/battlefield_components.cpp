/*
 * Enters the battlefield's component classes in the engine's component registry, from units,
 * captains and boards to placement input and effects. All but one go through a static
 * RegisterComponentType of their own; BattlefieldController's, for one, pairs a name with the type
 * and its fields. The last class is registered by name on the spot. The function keeps no state
 * and only forwards, so a class without a line in it is not registered by this path.
 */
#include "battlefield/battlefield_components.h"

#include "battlefield/battle_board.h"
#include "battlefield/battle_camera.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_captain.h"
#include "battlefield/board_unit.h"
#include "battlefield/captain_controller.h"
#include "battlefield/effects/battle_effect_events_controller.h"
#include "battlefield/effects/behaviours/enable_delayed.h"
#include "battlefield/effects/behaviours/lava_pile_vfx_behaviour.h"
#include "battlefield/effects/behaviours/maggot_vfx_behaviour.h"
#include "battlefield/effects/behaviours/mesh_set_vertex_color.h"
#include "battlefield/effects/behaviours/move_forward_forever.h"
#include "battlefield/effects/behaviours/offset_material_forever.h"
#include "battlefield/effects/behaviours/simple_rotate_forever_y.h"
#include "battlefield/effects/behaviours/sorrowmaws_demo2_behaviour.h"
#include "battlefield/effects/behaviours/whirlpool_vfx_behaviour.h"
#include "battlefield/effects/coins.h"
#include "battlefield/effects/effect_manager.h"
#include "battlefield/effects/fluid_firing_style_arrows.h"
#include "battlefield/effects/frog_mutation.h"
#include "battlefield/effects/petty_particles.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "battlefield/effects/vfx.h"
#include "battlefield/effects/vfx_animate_material_float_value.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "battlefield/effects/vfx_pool.h"
#include "battlefield/placement/battle_board_pointer_input.h"
#include "battlefield/placement/board_placer_highlighter.h"
#include "battlefield/placement/board_unit_pointer_input.h"
#include "battlefield/placement/placement_grid.h"
#include "battlefield/unit_controller.h"
#include "engine/content/component_registry.h"

namespace Skarnvald {

// Call this before instantiating a template that names one of these types, since a lookup by name
// needs the entry to exist. A new component type that templates name needs a line here and its
// header above.
void BattlefieldComponents::RegisterComponentTypes() {
  UnitController::RegisterComponentType();
  CaptainController::RegisterComponentType();
  BoardUnit::RegisterComponentType();
  BoardCaptain::RegisterComponentType();
  BattleBoard::RegisterComponentType();
  BattleCamera::RegisterComponentType();
  BattlefieldController::RegisterComponentType();
  PlacementGrid::RegisterComponentType();
  BoardPlacerHighlighter::RegisterComponentType();
  BattleBoardPointerInput::RegisterComponentType();
  BoardUnitPointerInput::RegisterComponentType();
  BattleRenderTextureCapturer::RegisterComponentType();
  VFX::RegisterComponentType();
  VFX_ParticleSystem::RegisterComponentType();
  VFX_AnimateMaterialFloatValue::RegisterComponentType();
  FrogMutation::RegisterComponentType();
  Coins::RegisterComponentType();
  FluidFiringStyleArrows::RegisterComponentType();
  PettyParticles::RegisterComponentType();
  MoveForwardForever::RegisterComponentType();
  OffsetMaterialForever::RegisterComponentType();
  SimpleRotateForeverY::RegisterComponentType();
  Mesh_SetVertexColor::RegisterComponentType();
  EnableDelayed::RegisterComponentType();
  LavaPileVFXBehaviour::RegisterComponentType();
  WhirlpoolVFXBehaviour::RegisterComponentType();
  MaggotVFXBehaviour::RegisterComponentType();
  SorrowmawsDemo2Behaviour::RegisterComponentType();
  VfxPool::RegisterComponentType();
  EffectManager::RegisterComponentType();
  UnitEffectController::RegisterComponentType();
  // Registered with a name and no fields, so this entry exposes nothing for content to fill in.
  // BattlefieldController::Setup looks for this component on its own node, adds it if it is
  // absent, and then calls its Setup.
  engine::ComponentRegistry::Instance().Register<BattleEffectEventsController>("BattleEffectEventsController");
}

}  // namespace Skarnvald
