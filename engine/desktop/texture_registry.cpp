/*
 * Turns sprite names and render textures into GL textures, creating each on first request and
 * keeping it for later ones. Sprites stay until the registry is destroyed, while a render
 * texture's GL objects are dropped by Collect once their owner is gone or no longer created.
 * Whatever cannot be loaded or has no usable size is drawn with a shared white texel. Each texture
 * records whether its first row is the top, since pixels set from the CPU and pixels drawn by GL
 * are stored in opposite orders.
 */
#include "engine/desktop/texture_registry.h"

#include <fstream>
#include <sstream>

#include <epoxy/gl.h>
#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/data/json.h"

namespace engine {

namespace {

// A null rgba only reserves storage and leaves the contents undefined until something is uploaded
// or drawn.
GlTexture Upload(int width, int height, const std::uint8_t* rgba, bool topFirst) {
  GlTexture t;
  t.width = width;
  t.height = height;
  t.topFirst = topFirst;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // GL's default minifying filter expects mipmaps; none are made here, so without this line the
  // texture would be incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// "name.json" beside the picture: {"border": [left, bottom, right, top]} in pixels.
void ReadBorder(const std::filesystem::path& sidecar, GlTexture& t) {
  std::error_code ec;
  // A picture without a sidecar is normal and keeps its default border without a log line. The
  // error_code form keeps a failed check from throwing.
  if (!std::filesystem::exists(sidecar, ec)) return;
  Json doc = Json::Parse(ReadAll(sidecar));
  Json border = doc["border"];
  if (!border.IsArray() || border.size() != 4) {
    Log::Error("Sprite: " + sidecar.string() + " has no \"border\" of four numbers; drawn unsliced");
    return;
  }
  for (int i = 0; i < 4; ++i) t.border[i] = static_cast<float>(border[i].GetDouble(0));
}

}  // namespace

TextureRegistry::TextureRegistry(std::filesystem::path spriteRoot) : spriteRoot_(std::move(spriteRoot)) {}

TextureRegistry::~TextureRegistry() {
  for (auto& [name, t] : sprites_)
    if (t.id && t.id != white_.id) glDeleteTextures(1, &t.id);
  for (auto& [key, t] : targets_) FreeTarget(t);
  if (white_.id) glDeleteTextures(1, &white_.id);
}

const GlTexture& TextureRegistry::White() {
  if (!white_.id) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, px, true);
  }
  return white_;
}

const GlTexture& TextureRegistry::Sprite(const std::string& name) {
  if (name.empty()) return White();
  // A stored slot with id 0 is an earlier failed load: it gives white again without another disk
  // read or log line.
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.id ? it->second : White();
  // The slot is made before loading, so each failure return below leaves it behind with id 0.
  GlTexture& slot = sprites_[name];
  const std::filesystem::path file = spriteRoot_ / (name + ".png");
  const std::string bytes = ReadAll(file);
  if (bytes.empty()) {
    Log::Error("Sprite \"" + name + "\": no file " + file.string() + " (run tools/make_placeholder_sprites.py)");
    return White();
  }
  int w = 0, h = 0, n = 0;
  // Asks for four channels whatever the file holds, to match the RGBA upload; n receives the
  // file's own count and is not used.
  stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                      &w, &h, &n, 4);
  if (!px) {
    Log::Error("Sprite \"" + name + "\": " + file.string() + " is not a readable PNG (" + stbi_failure_reason() + ")");
    return White();
  }
  slot = Upload(w, h, px, true);
  stbi_image_free(px);
  // Must follow the upload, which replaces the whole slot and would wipe a border read earlier.
  ReadBorder(std::filesystem::path(file).replace_extension(".json"), slot);
  return slot;
}

TextureRegistry::Target* TextureRegistry::TargetOf(const RenderTexturePtr& rt) {
  // Null tells callers there is nothing to draw from or into: no texture, one not created, or one
  // without area.
  if (!rt || !rt->IsCreated() || rt->width() <= 0 || rt->height() <= 0) return nullptr;
  Target& t = targets_[rt.get()];
  // A new texture at a recycled address, or a resize: start again.
  if (t.owner.lock() != rt || t.width != rt->width() || t.height != rt->height()) {
    // Frees the old GL objects before the record is overwritten, since their ids would otherwise
    // be lost. An expired owner locks to null and so never equals rt, even when the address is the
    // same.
    FreeTarget(t);
    t = Target{};
    t.owner = rt;
    t.width = rt->width();
    t.height = rt->height();
    t.texture = Upload(t.width, t.height, nullptr, true);
    t.uploadedVersion = 0;
  }
  return &t;
}

const GlTexture& TextureRegistry::Texture(const RenderTexturePtr& rt) {
  Target* t = TargetOf(rt);
  if (!t) return White();
  // Uploads only when the pixels have changed since the last time. A texture that never had CPU
  // pixels is skipped and keeps what GL drew into it.
  if (rt->pixelsVersion() != t->uploadedVersion && !rt->pixels().empty()) {
    glBindTexture(GL_TEXTURE_2D, t->texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, rt->pixels().data());
    t->texture.topFirst = true;
    t->uploadedVersion = rt->pixelsVersion();
  }
  return t->texture;
}

unsigned TextureRegistry::FramebufferFor(const RenderTexturePtr& rt) {
  Target* t = TargetOf(rt);
  // 0 means there is no target, but it is also GL's name for the window's framebuffer, so check it
  // before binding.
  if (!t) return 0;
  if (!t->framebuffer) {
    glGenFramebuffers(1, &t->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture.id, 0);
    // Depth and stencil share one renderbuffer, made only when the render texture asks for depth.
    if (rt->depth() > 0) {
      glGenRenderbuffers(1, &t->depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t->width, t->height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("Render texture " + std::to_string(t->width) + "x" + std::to_string(t->height) +
                 ": its framebuffer is incomplete");
    // Creation leaves the window's framebuffer bound, so the caller has to bind the returned id
    // itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // Drawn on the GPU from now on: GL's rows are bottom first.
  t->texture.topFirst = false;
  // The row order was switched even if the framebuffer already existed, so ask for it only when
  // about to draw; a later upload in Texture switches it back.
  return t->framebuffer;
}

void TextureRegistry::Collect() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    // Holding the locked pointer keeps the render texture alive while IsCreated is asked.
    auto owner = it->second.owner.lock();
    if (!owner || !owner->IsCreated()) {
      FreeTarget(it->second);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureRegistry::FreeTarget(Target& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  if (t.texture.id) glDeleteTextures(1, &t.texture.id);
  // Zeroed ids make a second call on the same target delete nothing.
  t.framebuffer = t.depth = 0;
  t.texture.id = 0;
}

}  // namespace engine
