/*
 * Writes debug text while Config::Debug is on, turns text into an MD5 fingerprint and passes a
 * layer down a node tree. The logging templates in the header check the flag before they build a
 * line and hand it to Write; the coloured one goes to the engine's log directly.
 */
#include "game/helpers/util.h"

#include <openssl/evp.h>

#include "engine/core/node.h"
#include "game/settings/config.h"

namespace Skarnvald {

const char* Util::ColorMarkupName(DebugColor color) {
  switch (color) {
    case DebugColor::GREEN: return "green";
    case DebugColor::RED: return "red";
    case DebugColor::BLUE: return "blue";
    case DebugColor::CYAN: return "cyan";
    case DebugColor::YELLOW: return "yellow";
    case DebugColor::ORANGE: return "orange";
    default: return "white";
  }
}

bool Util::DebugEnabled() { return Config::Debug; }

void Util::Write(engine::LogLevel level, const std::string& text) {
  if (!DebugEnabled()) return;
  engine::Log::Write(level, text);
}

std::string Util::GetCheckSumMD5(std::string_view text) {
  // Looking the algorithm up by name costs more than hashing a message: once per process.
  static const EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // On failure an error is logged whatever Config::Debug says, and the empty result can be told
  // from a digest by its length.
  if (!md5 || EVP_Digest(text.data(), text.size(), digest, &len, md5, nullptr) != 1 || len != 16) {
    engine::Log::Error("MD5 digest unavailable");
    return {};
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // 16 pairs of 2 digits and 15 dashes make 47 characters.
  out.reserve(47);
  for (std::size_t i = 0; i < len; ++i) {
    if (i > 0) out += '-';
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

void Util::ChangeLayersRecursively(engine::Node* transform, int layerId) {
  if (transform == nullptr) return;
  transform->SetLayer(layerId);
  for (int i = 0; i < transform->childCount(); ++i) ChangeLayersRecursively(transform->GetChild(i), layerId);
}

}  // namespace Skarnvald
