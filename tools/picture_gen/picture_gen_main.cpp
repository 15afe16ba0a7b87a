// Films every unit and captain model of the content with the client's own 3D renderer
// (offscreen GL) and writes their pictures under content/sprites:
//   units/<file>_icon, _illustration, _ability   (e.g. units/unit_017_icon.png)
//   captains/<file>_icon, _trait, and captains/empty_frame
// The look-up configs that name them come from tools/make_picture_configs.py.
//
//   picture_gen [--content DIR]      (DIR defaults to ./content)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/content/component_registry.h"
#include "engine/content/content_template.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/json.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/offscreen_gl.h"
#include "engine/media/camera.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d/scene3d_registration.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "tools/picture_gen/picture_image.h"

namespace fs = std::filesystem;
using namespace Skarnvald::pictures;

namespace {

constexpr int kFilm = 512;  // the filmed frame, square
constexpr Rgba kKey{1, 0, 1, 1};
constexpr int kKeyTolerance = 60;

// The game's controllers are not part of a film: stand-ins with their names let the
// templates load.
class StandIn : public engine::Cloneable<StandIn> {};

// A file that cannot be opened gives an empty string; the callers notice when they parse it.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The model's faction colour: the first colour of its body parts.
Rgba FirstColour(const engine::Json& node) {
  if (node.IsObject()) {
    // A node's own colour wins over those nested in it, since the members are searched afterwards,
    // depth first. A "color" with fewer than three numbers does not count. Found colours get alpha
    // 1, which is what the a > 0 tests look for.
    engine::Json color = node["color"];
    if (color.IsArray() && color.size() >= 3) return {color[0].GetFloat(), color[1].GetFloat(), color[2].GetFloat(), 1};
    for (auto& [key, value] : node.Members()) {
      Rgba c = FirstColour(value);
      if (c.a > 0) return c;
    }
  } else if (node.IsArray()) {
    for (std::size_t i = 0; i < node.size(); ++i) {
      Rgba c = FirstColour(node[i]);
      if (c.a > 0) return c;
    }
  }
  return {};
}

bool WritePng(const fs::path& file, const Image& image) {
  fs::create_directories(file.parent_path());
  const std::vector<std::uint8_t> bytes = image.Bytes();
  // The last argument is the row stride: four channels of one byte each, with no padding between
  // rows.
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, bytes.data(), image.width * 4)) {
    std::fprintf(stderr, "picture_gen: could not write %s\n", file.string().c_str());
    return false;
  }
  return true;
}

// Holds the world, hidden window, render pass and camera for the whole run. Open has to succeed
// first, because it makes the camera that Aim uses; after that each model goes through Aim, Step
// and Film.
class Studio {
 public:
  bool Open(const fs::path& sprites) {
    engine::PrepareOffscreenGl("skv_picture_gen_cache");
    engine::DesktopWindow::Options o;
    o.width = o.height = kFilm;
    o.hidden = true;
    o.vsync = false;
    o.spriteRoot = sprites;
    std::string error;
    if (!window_.Open(o, &error)) {
      std::fprintf(stderr, "picture_gen: no GL context: %s\n", error.c_str());
      return false;
    }
    window_.Attach(world_);
    pass_ = std::make_shared<engine::Scene3dRenderPass>(world_);
    window_.renderer().AddPass(pass_);
    engine::Node* n = engine::Node::Create("Picture Camera");
    camera_ = n->AddComponent<engine::Camera>();
    // The background is filled with the colour that Film cuts out again, so both must use kKey.
    camera_->backgroundColor = {kKey.r, kKey.g, kKey.b, 1};
    camera_->clearFlags = engine::CameraClearFlags::SolidColor;
    // Without perspective the camera's distance does not change the model's size; orthographicSize
    // alone sets the scale.
    camera_->orthographic = true;
    return true;
  }
  ~Studio() {
    if (window_.isOpen()) {
      // The pass is taken out of the renderer and released while the window is still open. If Open
      // failed to get a window, there is nothing to undo.
      window_.renderer().RemovePass(pass_.get());
      pass_.reset();
      window_.Detach();
    }
  }

  // Three-quarter view from the front (+z), a little from above; `halfHeight` of world
  // units around `lookAt` fill the frame.
  void Aim(float lookAtY, float halfHeight) {
    const engine::Vector3 target{0, lookAtY, 0};
    // The camera rises with its target, so the viewing angle is the same for each model: a target
    // at 0.8 puts it at 2.4, one at 1.05 puts it at 2.65.
    const engine::Vector3 at{2.6f, lookAtY + 1.6f, 5.6f};
    camera_->node()->SetPosition(at);
    camera_->node()->SetRotation(engine::Quaternion::LookRotation((target - at).normalized()));
    camera_->orthographicSize = halfHeight;
  }

  // One frame of the model, the key colour cut out.
  Image Film() {
    // Filming also moves the world on by one frame, so the animation advances with it.
    world_.Frame(1.0f / 60.0f);
    return CutOut(window_.renderer().ReadPixels(window_.drawableWidth(), window_.drawableHeight()),
                  window_.drawableWidth(), window_.drawableHeight(), kKey, kKeyTolerance);
  }
  void Step(float seconds) {
    // Runs whole frames: Step(1/60) is exactly one, and float rounding can add a frame to longer
    // runs.
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) world_.Frame(1.0f / 60.0f);
  }

 private:
  // Declared first so that it is destroyed last, after the window and the pass that were given it.
  engine::World world_;
  engine::DesktopWindow window_;
  std::shared_ptr<engine::Scene3dRenderPass> pass_;
  engine::Camera* camera_ = nullptr;
};

// The picture kinds. All trim the filmed model to what it covers first.
Image Illustration(const Image& film, const Box& body, Rgba tint) {
  constexpr int W = 240, H = 300;
  // A light sky over a dark ground in the faction's colour: the model stands out of it.
  Image card = VerticalGradient(W, H, Mix(Scaled(tint, 0.55f), {0.86f, 0.84f, 0.78f, 1}, 0.6f), Scaled(tint, 0.14f));
  Glow(card, {1, 1, 0.92f, 0.35f}, W * 0.7f);
  // The whole model, its feet near the bottom, as large as the card allows.
  const float scale = std::min((W * 0.86f) / body.width(), (H * 0.86f) / body.height());
  // The smaller ratio keeps the proportions: a body of 100 by 400 gets min(2.064, 0.645), so 64 by
  // about 258 pixels. The max keeps a very thin body at least one pixel wide.
  const int w = std::max(1, int(body.width() * scale)), h = std::max(1, int(body.height() * scale));
  // Centred across, with 15 pixels left under the feet.
  Over(card, Resample(film, body, w, h), (W - w) / 2, H - h - int(H * 0.05f));
  RoundedMask(card, 14, 4, Scaled(tint, 1.25f));
  return card;
}

Image Icon(const Image& film, const Box& body, Rgba tint) {
  constexpr int S = 128;
  Image badge = VerticalGradient(S, S, Mix(Scaled(tint, 0.5f), {0.85f, 0.83f, 0.78f, 1}, 0.55f), Scaled(tint, 0.2f));
  Glow(badge, {1, 1, 0.92f, 0.3f}, S * 0.6f);
  // The upper part: a square as wide as the model's top, from just above its head.
  const int side = std::max(body.width(), int(body.height() * 0.72f));
  const int cx = (body.x0 + body.x1) / 2, top = body.y0 - side / 6;
  // The far edge is the near edge plus side, which keeps the box square when side is odd and side
  // / 2 rounds down. It may start outside the film.
  Box head{cx - side / 2, top, cx - side / 2 + side, top + side};
  Over(badge, Resample(film, head, S, S), 0, 0);
  CircleMask(badge, 1, 6, Scaled(tint, 1.3f));
  return badge;
}

Image Tile(const Image& film, const Box& body, Rgba tint) {
  constexpr int S = 128;
  Image tile = VerticalGradient(S, S, Scaled(tint, 0.3f), Scaled(tint, 0.1f));
  Rgba glow = Mix(Scaled(tint, 1.6f), {1, 0.95f, 0.7f, 1}, 0.6f);
  // Fixes the strength of the glow, whatever alpha the mixing gave.
  glow.a = 0.9f;
  Glow(tile, glow, S * 0.62f);
  const int side = std::max(body.width(), body.height());
  const int cx = (body.x0 + body.x1) / 2, cy = (body.y0 + body.y1) / 2;
  const int pad = side / 10;
  // The longer edge decides, plus a tenth on each side: a body of 100 by 400 gives a square of
  // 480, in which the model fills five sixths of the tile's height.
  Box all{cx - side / 2 - pad, cy - side / 2 - pad, cx + side / 2 + pad, cy + side / 2 + pad};
  Over(tile, Resample(film, all, S, S), 0, 0);
  RoundedMask(tile, 18, 5, {0.95f, 0.82f, 0.4f, 1});
  return tile;
}

// Same size and circle measures as Icon, so an empty slot lines up with a filled one.
Image EmptyFrame() {
  Image frame(128, 128, {0.12f, 0.12f, 0.14f, 0.55f});
  CircleMask(frame, 1, 6, {0.7f, 0.7f, 0.72f, 1});
  return frame;
}

// The file is relative to the content folder, and its stem names the pictures; captain chooses the
// framing, the animation and the set of pictures.
struct Model {
  std::string address;
  fs::path file;
  bool captain = false;
};

}  // namespace

int main(int argc, char** argv) {
  fs::path content = "content";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A trailing --content without a folder falls through to the usage message, like an unknown
    // argument.
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else {
      std::fprintf(stderr, "usage: picture_gen [--content DIR]\n");
      return 2;
    }
  }
  engine::Log::SetMainThread();
  std::string error;
  const engine::Json catalogue = engine::Json::Parse(ReadAll(content / "catalogue.json"), &error);
  if (!error.empty() || !catalogue["entries"].IsArray()) {
    std::fprintf(stderr, "picture_gen: %s/catalogue.json is not readable: %s\n", content.string().c_str(),
                 error.c_str());
    return 1;
  }
  std::vector<Model> models;
  const engine::Json entries = catalogue["entries"];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const engine::Json e = entries[i];
    const std::string address = e["address"].GetString();
    const bool unit = address.rfind("Units/", 0) == 0, captain = address.rfind("Captains/", 0) == 0;
    if (unit || captain) models.push_back({address, e["file"].GetString(), captain});
  }
  // Captains without a model of their own are filmed as the placeholder captain.
  for (const char* stem : {"zhaoloch", "yllebrand"})
    models.push_back({std::string("Captains/") + stem, fs::path("captains") / (std::string(stem) + ".json"), true});

  // The component types are registered before the loop builds its first template, which names
  // them.
  engine::RegisterScene3dComponents();
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<StandIn>("UnitController");
  registry.Register<StandIn>("CaptainController");

  Studio studio;
  if (!studio.Open(content / "sprites")) return 1;
  const fs::path sprites = content / "sprites";
  int written = 0, failed = 0;
  for (const Model& m : models) {
    fs::path file = content / m.file;
    // Just the source of the model changes: the pictures are still named after m.file, so a stem
    // without a file gets its own copies showing the placeholder.
    if (!fs::exists(file)) file = content / "captains/placeholder_captain.json";
    const std::string text = ReadAll(file);
    // The template builds the nodes; this second parse of the same text is for finding the colour.
    const engine::Json doc = engine::Json::Parse(text, &error);
    auto t = engine::ContentTemplate::FromText(m.address, text, nullptr, error);
    if (!t) {
      std::fprintf(stderr, "picture_gen: %s: %s\n", m.address.c_str(), error.c_str());
      ++failed;
      continue;
    }
    engine::Node* model = t->Instantiate();
    if (!model) {
      ++failed;
      continue;
    }
    model->SetActive(true);
    const Rgba tint = FirstColour(doc).a > 0 ? FirstColour(doc) : Rgba{0.5f, 0.5f, 0.55f, 1};
    // Captains get a higher target and a wider view: 2.9 world units fill the frame's height
    // instead of 2.4.
    studio.Aim(m.captain ? 1.05f : 0.8f, m.captain ? 1.45f : 1.2f);
    studio.Step(0.1f);
    // Filmed before the trigger is set, because the icon and the illustration show the resting
    // model; the trait and ability tiles use the pose.
    const Image idle = studio.Film();
    auto* animator = model->GetComponentInChildren<engine::Animator>();
    if (animator) animator->SetTrigger(m.captain ? "PlayFlexing" : "PlayUltimateCast");
    // The wait decides which moment of the animation is caught. A model without an animator reuses
    // its idle film.
    studio.Step(m.captain ? 0.5f : 0.45f);
    const Image pose = animator ? studio.Film() : idle;
    // Removed before the checks below can skip to the next model, so a failed one does not stay in
    // the scene.
    engine::Destroy(model);
    studio.Step(1.0f / 60.0f);

    const auto body = Covered(idle);
    const auto posed = Covered(pose);
    // Both boxes are dereferenced further down, so an empty film has to end here.
    if (!body || !posed) {
      std::fprintf(stderr, "picture_gen: %s: nothing filmed\n", m.address.c_str());
      ++failed;
      continue;
    }
    // The far edges are compared with kFilm itself, being one past the last covered pixel. This is
    // a warning; the pictures are still written.
    if (body->x0 == 0 || body->y0 == 0 || body->x1 == kFilm || body->y1 == kFilm)
      std::fprintf(stderr, "picture_gen: %s reaches the edge of the film: its pictures are cut\n", m.address.c_str());
    const std::string stem = m.file.stem().string();
    const fs::path folder = sprites / (m.captain ? "captains" : "units");
    bool ok = WritePng(folder / (stem + "_icon.png"), Icon(idle, *body, tint));
    if (m.captain) {
      // The write stands before "&& ok", so it is still made when an earlier picture failed.
      ok = WritePng(folder / (stem + "_trait.png"), Tile(pose, *posed, tint)) && ok;
    } else {
      ok = WritePng(folder / (stem + "_illustration.png"), Illustration(idle, *body, tint)) && ok;
      ok = WritePng(folder / (stem + "_ability.png"), Tile(pose, *posed, tint)) && ok;
    }
    // A model counts once, however many of its pictures failed.
    ok ? ++written : ++failed;
  }
  if (!WritePng(sprites / "captains/empty_frame.png", EmptyFrame())) ++failed;
  std::printf("picture_gen: filmed %d models, %d failed\n", written, failed);
  // The count includes the empty frame, so a failure there also makes the exit code 1.
  return failed ? 1 : 0;
}
