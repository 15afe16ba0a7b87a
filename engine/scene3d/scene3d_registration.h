#pragma once
// Makes the 3D components nameable in content templates: "MeshRenderer",
// "SkinnedMeshRenderer", "Animator", "ParticleSystem", "LineRenderer", "BoxCollider",
// "Camera", "PhysicsRaycaster". Safe to call again. Every one takes "enabled".
//
// A placeholder model is a small tree of primitives:
//   { "name": "Knight", "components": [ { "type": "Animator", "controller": { ... } } ],
//     "children": [ { "name": "Body", "position": [0, 1, 0], "scale": [0.6, 1, 0.6],
//       "components": [ { "type": "MeshRenderer", "primitive": "Capsule", "color": [0.8, 0.2, 0.2],
//                         "material": "UnitLit" } ] } ] }
// "material" is a description or the name of one described before (MaterialLibrary).
namespace engine {

void RegisterScene3dComponents();

}  // namespace engine
