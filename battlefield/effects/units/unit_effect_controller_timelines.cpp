// The timelines of the unit effect controller classes that are more than steps: the
// model's aura, the bounty throw, the root-bind laser and the chain lightning.
#include <cmath>

#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/units/unit_effect_controller.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "engine/core/random.h"
#include "engine/scene3d/line_renderer.h"
#include "engine/scene3d/material.h"
#include "engine/scene3d/particle_system.h"
#include "game/model/unit.h"

namespace Skarnvald {

using Catalogue = UnitEffectCatalogue;

namespace {

constexpr AddressConfig::EffectType kSnarlvine = AddressConfig::EffectType(83);
constexpr AddressConfig::EffectType kMaelstrom = AddressConfig::EffectType(66);
constexpr AddressConfig::EffectType kMaelstromChain = AddressConfig::EffectType(67);
constexpr AddressConfig::EffectType kMaelstromHit = AddressConfig::EffectType(68);
constexpr float kHeadFlightSeconds = 0.5f;
constexpr float kBoltTimePerTile = 0.1f;
constexpr float kLineHeight = 0.3f;
constexpr float kMarkerHeight = 0.2f;

bool IsDead(const BoardUnit& unit) { return unit.UnitData() && unit.UnitData()->IsDead; }

}  // namespace

// --- the aura

void UnitEffectController::EquipAura() {
  if (vfxSanguirAura.Get() || !node()) return;
  engine::Node* holder = node()->FindDeep("vfxSanguirAura");
  if (!holder) {
    holder = engine::Node::Create("vfxSanguirAura", node());
    holder->SetLocalPosition({0, 0.1f, 0});
  }
  auto* aura = holder->GetComponent<engine::ParticleSystem>();
  if (!aura) {
    aura = holder->AddComponent<engine::ParticleSystem>();
    aura->playOnAwake = false;
    aura->loop = true;
    aura->duration = 2;
    aura->startLifetime = 1.2f;
    aura->startSpeed = 0.35f;
    aura->startSize = 0.28f;
    aura->startColor = engine::Color{0.85f, 0.12f, 0.2f, 1};
    aura->endSizeFactor = 0.4f;
    aura->rateOverTime = 14;
    aura->shape = engine::ParticleSystemShape::Sphere;
    aura->shapeRadius = 0.45f;
    aura->simulationSpace = engine::ParticleSystemSimulationSpace::Local;
    aura->maxParticles = 48;
  }
  vfxSanguirAura = aura;
}

// --- the bounty throw

void UnitEffectController::ThrowBounty(const std::shared_ptr<SpellEffectInfo>& info) {
  const Catalogue::ControllerClass* kind = Class();
  // The heads are the entries after the hit and the shoot effect.
  const int count = static_cast<int>(kind->effectTypesToLoad.size());
  if (count <= 2) return;
  const EffectType head = kind->effectTypesToLoad[static_cast<std::size_t>(engine::Random::Shared().Range(2, count))];
  engine::Weak<UnitEffectController> self(this);
  InstantiateEffect(head, [self, info](VFX* vfx) {
    UnitEffectController* me = self.Get();
    if (!me) {
      vfx->ReturnToPool();
      return;
    }
    me->vfxSpawnedHead_ = VfxRef(vfx);
    if (engine::Node* from = me->firePoint.Get()) {
      vfx->node()->SetPosition(from->position());
      vfx->node()->SetRotation(from->rotation());
    }
    // Every step asks whether the head is still this play's: gathered back into the pool (or
    // out again for another play) it is left alone.
    const VfxRef landed(vfx);
    const engine::Vector3 from = vfx->node()->localPosition();
    const engine::Vector3 aim = info->BoardTarget + engine::Vector3{0, 0.5f, 0};
    engine::Tweens::Value(me, 0, 1, kHeadFlightSeconds)
        .SetEase(engine::Ease::Linear)
        .OnUpdate([landed, from, aim](float t) {
          if (VFX* h = landed.Get()) h->node()->SetLocalPosition(engine::Vector3::LerpUnclamped(from, aim, t));
        })
        .OnComplete([self, landed, aim, info] {
          VFX* h = landed.Get();
          if (!h) return;
          h->node()->SetLocalPosition(aim);
          h->StopAndClear();
          if (UnitEffectController* c = self.Get()) c->BeginStep(1, info, nullptr);
        });
  });
}

// --- the root-bind laser

engine::LineRenderer* UnitEffectController::Laser() const { return vfxSnarlvine_ ? laser_.Get() : nullptr; }

void UnitEffectController::BindLaser(const std::shared_ptr<SpellEffectInfo>& info) {
  unitsAdded_.clear();
  showLazer_ = false;
  if (info->Targets.empty()) return;
  for (const auto& target : info->Targets) {
    unitsAdded_.push_back(target);
    if (unitsAdded_.size() != 2) continue;
    engine::Weak<UnitEffectController> self(this);
    InstantiateEffect(kSnarlvine, [self](VFX* vfx) {
      UnitEffectController* me = self.Get();
      if (!me) {
        vfx->ReturnToPool();
        return;
      }
      me->vfxSnarlvine_ = VfxRef(vfx);
      auto end = [](const std::shared_ptr<SpellEffectInfo::Target>& t) {
        return engine::Weak<BoardUnit>(t ? AsBoardUnit(t->BoardUnit) : nullptr);
      };
      me->targetUnitStart_ = end(me->unitsAdded_[0]);
      me->targetUnitEnd_ = end(me->unitsAdded_.size() > 1 ? me->unitsAdded_[1] : nullptr);
      auto* particles = dynamic_cast<VFX_ParticleSystem*>(vfx);
      engine::ParticleSystem* main = particles ? particles->mainParticleSystem : nullptr;
      me->laser_ = main && main->node() ? main->node()->GetComponent<engine::LineRenderer>() : nullptr;
      me->hitStart_ = particles ? particles->endParticleSystem : nullptr;
      me->hitEnd_ = particles ? particles->loopParticleSystem : nullptr;
      vfx->Play();
      me->showLazer_ = true;
    });
  }
}

void UnitEffectController::Update() {
  if (showLazer_) UpdateLaser();
}

void UnitEffectController::UpdateLaser() {
  // Back in the pool (a retrieval): the line is another play's now.
  if (!vfxSnarlvine_) {
    showLazer_ = false;
    return;
  }
  BoardUnit* start = targetUnitStart_.Get();
  BoardUnit* end = targetUnitEnd_.Get();
  if (!start || !end || !start->node() || !end->node()) {
    SwitchLaserOff();
    return;
  }
  if (!start->UnitData() || !end->UnitData()) return;
  engine::LineRenderer* line = laser_.Get();
  if (IsDead(*start) || IsDead(*end) || !line) {
    SwitchLaserOff();
    OnUnitDeath();
    return;
  }
  // The lengths of the last frame.
  engine::Material* material = line->material();
  material->SetTextureScale("_MainTex", {Length.x, Length.y});
  material->SetTextureScale("_Noise", {Length.z, Length.w});
  const engine::Vector3 a = start->node()->position();
  const engine::Vector3 b = end->node()->position();
  line->SetPositionCount(2);
  line->SetPosition(0, a + engine::Vector3{0, kLineHeight, 0});
  line->SetPosition(1, b + engine::Vector3{0, kLineHeight, 0});
  if (engine::ParticleSystem* marker = hitEnd_.Get(); marker && marker->node())
    marker->node()->SetPosition({b.x, kMarkerHeight, b.z});
  if (engine::ParticleSystem* marker = hitStart_.Get(); marker && marker->node())
    marker->node()->SetPosition({a.x, kMarkerHeight, a.z});
  const float d = node() ? (b - node()->position()).magnitude() : 0;
  Length.x = MainTextureLength * d;
  Length.z = NoiseTextureLength * d;
  if (!line->enabled()) line->SetEnabled(true);
}

void UnitEffectController::SwitchLaserOff() {
  showLazer_ = false;
  if (!vfxSnarlvine_) return;
  if (engine::LineRenderer* line = laser_.Get()) line->SetEnabled(false);
  for (const auto* marker : {&hitStart_, &hitEnd_})
    if (engine::ParticleSystem* s = marker->Get()) s->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
}

// --- the chain lightning

void UnitEffectController::CallChainLightning(const std::shared_ptr<SpellEffectInfo>& info) {
  engine::Weak<UnitEffectController> self(this);
  InstantiateEffect(kMaelstrom, [self](VFX* vfx) {
    UnitEffectController* me = self.Get();
    if (!me) {
      vfx->ReturnToPool();
      return;
    }
    me->vfxMaelstrom_ = VfxRef(vfx);
    if (engine::Node* model = me->modelTransform.Get()) vfx->SetParent(model);
    vfx->Play();
  });
  if (info->Targets.empty() || !info->Targets.front()) return;

  // Each wave strikes at its hit time on the playback clock: the record's tick time is that
  // of the spell's first event, which may lie well before this start.
  float now = info->TickTimeInSeconds();
  if (BattleEngine* engine = BattleManager::Engine(); engine && engine->PlaybackIsRunning())
    now = engine->PlaybackTickTimer();
  auto waves = std::make_shared<std::vector<ChainLightningTargets>>();
  for (std::size_t j = 0; j < info->Targets.size(); ++j) {
    const auto& target = info->Targets[j];
    const bool newWave =
        waves->empty() || (target && waves->back().listOfTargtets.front() &&
                           target->SpellHitTickTime != waves->back().listOfTargtets.front()->SpellHitTickTime);
    if (newWave) waves->push_back({target ? target->HitDelayInSeconds(now) : 0, {}, 0});
    waves->back().listOfTargtets.push_back(target);
    waves->back().targetIndexCount = static_cast<int>(j + 1);
  }
  timerIds_.clear();
  for (std::size_t i = 0; i < waves->size(); ++i)
    for (std::size_t j = 0; j < (*waves)[i].listOfTargtets.size(); ++j)
      FireChainLightningEffect(waves, static_cast<int>(i), static_cast<int>(j));
}

void UnitEffectController::FireChainLightningEffect(const std::shared_ptr<std::vector<ChainLightningTargets>>& waves,
                                                    int i, int j) {
  engine::Weak<UnitEffectController> self(this);
  auto strike = [self, waves, i, j] {
    UnitEffectController* me = self.Get();
    if (!me || !waves || i < 0 || i >= static_cast<int>(waves->size())) return;
    const auto& targets = (*waves)[static_cast<std::size_t>(i)].listOfTargtets;
    if (j < 0 || j >= static_cast<int>(targets.size())) return;
    const auto& target = targets[static_cast<std::size_t>(j)];
    BoardUnit* unit = target ? AsBoardUnit(target->BoardUnit) : nullptr;
    if (!unit || !unit->node()) return;
    const engine::Weak<BoardUnit> struck(unit);
    const bool last = j + 1 >= static_cast<int>(targets.size());
    me->InstantiateEffect(kMaelstromHit, [self, struck, waves, i, j, last](VFX* hit) {
      UnitEffectController* c = self.Get();
      BoardUnit* on = struck.Get();
      if (!c || !on || !on->node()) {
        hit->ReturnToPool();
        return;
      }
      hit->SetParent(on->node());
      hit->Play();
      if (last) return;
      c->InstantiateEffect(kMaelstromChain, [self, struck, waves, i, j](VFX* bolt) {
        BoardUnit* from = struck.Get();
        if (!self.Get() || !from || !from->node()) {
          bolt->ReturnToPool();
          return;
        }
        bolt->node()->SetPosition(from->node()->position());
        bolt->Play();
        const auto& next = (*waves)[static_cast<std::size_t>(i)].listOfTargtets[static_cast<std::size_t>(j + 1)];
        BoardUnit* to = next ? AsBoardUnit(next->BoardUnit) : nullptr;
        if (!to || !to->node()) return;
        const VfxRef flying(bolt);
        bolt->MoveTowards(to, kBoltTimePerTile, [flying] {
          if (VFX* b = flying.Get()) b->Stop();
        });
      });
    });
  };
  const float delay = (*waves)[static_cast<std::size_t>(i)].timeDelayBeforeEvent;
  if (delay <= 0) {
    strike();
    return;
  }
  timerIds_.push_back(engine::Tweens::DelayedCall(this, delay, strike).id());
}

}  // namespace Skarnvald
