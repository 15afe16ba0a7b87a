/*
 * Ties the type and field names used in content templates to component classes and to the members,
 * setters or readers that take their values. One call goes through the types in turn, chaining
 * entries onto the builder each registration returns. Plain fields are given as member pointers,
 * properties pass through a setter, and custom readers get the raw JSON and report bad input
 * through the field context. The renderer types share one helper, so a field common to them is
 * added in one place.
 */
#include "engine/scene3d/scene3d_registration.h"

#include "engine/content/component_registry.h"
#include "engine/media/camera.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d/box_collider.h"
#include "engine/scene3d/line_renderer.h"
#include "engine/scene3d/material_library.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/scene3d/particle_system.h"
#include "engine/scene3d/physics_raycaster.h"
#include "engine/scene3d/volume.h"

namespace engine {

namespace {

// Works for any T derived from Renderer, since the tint is named by a base-class member pointer.
// The key "color" sets this tint and leaves the material alone, so parts of different colours can
// share one material.
template <typename T>
void RendererFields(ComponentTypeBuilder<T>& b) {
  b.EnabledField().Field("color", &Renderer::tintColor).Custom("material", [](T& r, const Json& v, FieldContext& ctx) {
    // Materials are looked up in a library that belongs to a world, so without a current world the
    // field fails before the renderer is touched.
    World* w = World::Current();
    if (!w) return ctx.Fail("materials need a world");
    std::string error;
    MaterialPtr m = MaterialLibrary::Of(*w).FromJson(v, error);
    if (!m) return ctx.Fail(error);
    // Setting the shared material also drops an own copy, so the material described here is the
    // one drawn.
    r.SetSharedMaterial(std::move(m));
  });
}

}  // namespace

void RegisterScene3dComponents() {
  auto& r = ComponentRegistry::Instance();

  // The builder is kept in a named variable because RendererFields takes it by non-const reference
  // and more entries are chained on afterwards.
  auto mesh = r.Register<MeshRenderer>("MeshRenderer");
  RendererFields(mesh);
  mesh.Property<PrimitiveType>("primitive", [](MeshRenderer& m, PrimitiveType t) { m.SetPrimitive(t); });

  auto skinned = r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  RendererFields(skinned);
  skinned.Property<PrimitiveType>("primitive", [](SkinnedMeshRenderer& m, PrimitiveType t) { m.SetPrimitive(t); })
      .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);

  auto animator = r.Register<Animator>("Animator");
  animator.EnabledField()
      .Field("speed", &Animator::speed)
      .Field("poseNode", &Animator::poseNode)
      .Custom("controller", [](Animator& a, const Json& v, FieldContext& ctx) {
        // The controller is built before the animator is touched: when the JSON is bad, the error
        // is passed on and the animator keeps what it had.
        std::string error;
        auto c = RuntimeAnimatorController::FromJson(v, error);
        if (!c) return ctx.Fail(error);
        a.SetRuntimeAnimatorController(std::move(c));
      });

  auto ps = r.Register<ParticleSystem>("ParticleSystem");
  RendererFields(ps);
  ps.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endAlpha", &ParticleSystem::endAlpha)
      .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Custom("bursts", [](ParticleSystem& p, const Json& v, FieldContext& ctx) {
        // Checked before the clear, so a value of the wrong type leaves the existing bursts alone.
        if (!v.IsArray()) return ctx.Fail("expected an array of { \"time\", \"count\" }");
        p.bursts.clear();
        for (const Json& b : v.Elements()) {
          // The list is filled while it is read: if the third burst is malformed, the first two
          // are already in it when the field fails.
          if (!b["time"].IsNumber() || !b["count"].IsInt())
            return ctx.Fail("a burst needs a \"time\" and a whole \"count\"");
          p.bursts.push_back({b["time"].GetFloat(), b["count"].GetInt()});
        }
      });

  auto line = r.Register<LineRenderer>("LineRenderer");
  RendererFields(line);
  line.Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Property<std::vector<Vector3>>("positions",
                                      [](LineRenderer& l, const std::vector<Vector3>& p) { l.SetPositions(p); });

  auto box = r.Register<BoxCollider>("BoxCollider");
  box.EnabledField().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);

  auto camera = r.Register<Camera>("Camera");
  camera.EnabledField()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("orthographic", &Camera::orthographic)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("allowHDR", &Camera::allowHDR)
      .Property<int>("cullingMask", [](Camera& c, int mask) { c.SetCullingMask(mask); });

  auto volume = r.Register<Volume>("Volume");
  volume.EnabledField()
      .Field("isGlobal", &Volume::isGlobal)
      .Field("weight", &Volume::weight)
      .Custom("depthOfField", [](Volume& v, const Json& d, FieldContext& ctx) {
        if (!d.IsObject()) return ctx.Fail("expected { \"focusDistance\", \"aperture\", \"focalLength\", \"active\" }");
        // Starts from the struct's defaults, which also stand in for absent keys: {
        // "focusDistance": 3 } gives a focus of 3 with active true, aperture 5.6 and focal length
        // 50. Values from an earlier override are not merged in.
        DepthOfField dof;
        dof.active = d["active"].GetBool(dof.active);
        dof.focusDistance = d["focusDistance"].GetFloat(dof.focusDistance);
        dof.aperture = d["aperture"].GetFloat(dof.aperture);
        dof.focalLength = d["focalLength"].GetFloat(dof.focalLength);
        // An existing profile is changed in place, so everyone who holds the same pointer sees the
        // new override.
        if (!v.profile) v.profile = std::make_shared<VolumeProfile>();
        v.profile->depthOfField = dof;
      });

  auto raycaster = r.Register<PhysicsRaycaster>("PhysicsRaycaster");
  raycaster.EnabledField().Field("eventMask", &PhysicsRaycaster::eventMask);
}

}  // namespace engine
