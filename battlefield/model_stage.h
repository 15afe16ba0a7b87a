#pragma once
// A page's live 3D picture of one unit or captain model: the model made under the spawn
// point, turned to face the camera, and a render texture bound to the page's camera and raw
// image. Release gives the model back to the catalogue and drops the texture; a model that
// arrives after its stage was released (its page gone) is given back at once.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/media/render_texture.h"

namespace engine {
class Camera;
class Node;
class RawImage;
}  // namespace engine

namespace Skarnvald {

class ModelStage {
 public:
  static constexpr int TEXTURE_SIZE = 2048;
  static constexpr int DEPTH_BITS = 16;
  enum class Kind { UNIT, CAPTAIN };

  struct Parts {
    engine::Node* spawnPoint = nullptr;
    engine::RawImage* rawImage = nullptr;
    engine::Camera* camera = nullptr;
    float yaw = 180;
    // Square side of the render texture; small views (loading frames) ask for less.
    int textureSize = TEXTURE_SIZE;
  };

  ModelStage();
  ~ModelStage();
  // A copy (a page cloned from its template) starts empty.
  ModelStage(const ModelStage&) : ModelStage() {}
  ModelStage& operator=(const ModelStage&) = delete;

  // Loads the model of `address`; `onReady` gets its object once it stands bound, `onFail`
  // the address the catalogue does not know.
  void Load(Kind kind, const std::string& address, const Parts& parts,
            std::function<void(engine::Node* model)> onReady = {},
            std::function<void(const std::string& address)> onFail = {});
  void Release();

  engine::Node* Model() const { return model_.Get(); }
  const engine::RenderTexturePtr& Texture() const { return texture_; }

 private:
  struct Alive {
    bool alive = true;
  };
  std::shared_ptr<Alive> alive_;
  engine::Weak<engine::Node> model_;
  engine::Weak<engine::RawImage> rawImage_;
  engine::Weak<engine::Camera> camera_;
  engine::RenderTexturePtr texture_;
};

}  // namespace Skarnvald
