/*
 * Finds a fixed list of font files and answers which loaded face should draw a character. The
 * constructor starts FreeType, looks for each file folder by folder and hands the path to Load,
 * which opens it twice: as a FreeType face for character lookup and drawing, and as a HarfBuzz
 * font for shaping. Faces are appended only during construction, so an index from FaceFor or
 * Primary stays valid for face().
 */
#include "engine/text/font_set.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdlib>
#include <filesystem>

#include <hb-ft.h>
#include <hb.h>

#include "engine/core/log.h"

namespace engine {

namespace {

struct FontFile {
  const char* name;
  bool bold;
};

// Primary first, then fallbacks in the order they are tried.
constexpr FontFile kFonts[] = {
    {"DejaVuSans.ttf", false},         {"DejaVuSans-Bold.ttf", true},   {"NotoSansArabic-Regular.ttf", false},
    {"NotoSansArabic-Bold.ttf", true}, {"NotoSans-Regular.ttf", false}, {"NotoSans-Bold.ttf", true},
};

constexpr const char* kFontDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto"};

}  // namespace

FontSet& FontSet::Instance() {
  static FontSet set;
  return set;
}

FontSet::FontSet() {
  if (FT_Init_FreeType(&library_) != 0) {
    Log::Error("Text: FreeType did not start; text is measured with the fixed metric");
    library_ = nullptr;
    return;
  }
  std::vector<std::filesystem::path> dirs;
  // The search below stops at the first folder that has the file, so a font here wins over the
  // system copy of the same name, and names it lacks still come from the system folders.
  if (const char* d = std::getenv("SKV_FONT_DIR"); d && *d) dirs.emplace_back(d);
  for (const char* d : kFontDirs) dirs.emplace_back(d);
  for (const FontFile& f : kFonts) {
    for (const auto& dir : dirs) {
      std::error_code ec;
      const auto path = dir / f.name;
      if (std::filesystem::exists(path, ec)) {
        Load(path.string(), f.bold);
        break;
      }
    }
  }
  if (faces_.empty())
    Log::Warning(
        "Text: no fonts found (install fonts-dejavu-core and fonts-noto-core, or set SKV_FONT_DIR); "
        "text is measured with the fixed metric and not drawn");
}

FontSet::~FontSet() {
  for (Face& f : faces_) {
    if (f.hbFont) hb_font_destroy(f.hbFont);
    // Faces must go before the library, because FT_Done_FreeType frees the faces still open in it.
    if (f.ftFace) FT_Done_Face(f.ftFace);
  }
  if (library_) FT_Done_FreeType(library_);
}

void FontSet::Load(const std::string& file, bool bold) {
  FT_Face face = nullptr;
  if (FT_New_Face(library_, file.c_str(), 0, &face) != 0) {
    Log::Error("Text: could not read the font " + file);
    return;
  }
  Face f;
  f.file = file;
  f.bold = bold;
  f.ftFace = face;
  f.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
  hb_face_t* hbFace = hb_face_create(blob, 0);
  f.hbFont = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  hb_blob_destroy(blob);
  hb_font_set_scale(f.hbFont, f.unitsPerEm, f.unitsPerEm);
  hb_font_extents_t ext{};
  if (hb_font_get_h_extents(f.hbFont, &ext)) {
    f.ascender = static_cast<float>(ext.ascender) / static_cast<float>(f.unitsPerEm);
    // HarfBuzz gives a negative descender below the baseline: -512 at 2048 units per em is stored
    // as 0.25.
    f.descender = -static_cast<float>(ext.descender) / static_cast<float>(f.unitsPerEm);
  }
  faces_.push_back(f);
}

int FontSet::Primary(bool bold) const {
  for (std::size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].bold == bold) return static_cast<int>(i);
  return 0;
}

int FontSet::FaceFor(char32_t codePoint, bool bold) const {
  // The whole list is tried in the wanted weight before the other weight. Glyph index 0 means the
  // face lacks the character.
  for (int pass = 0; pass < 2; ++pass) {
    const bool wanted = pass == 0 ? bold : !bold;
    for (std::size_t i = 0; i < faces_.size(); ++i)
      if (faces_[i].bold == wanted && FT_Get_Char_Index(faces_[i].ftFace, codePoint) != 0) return static_cast<int>(i);
  }
  return Primary(bold);
}

}  // namespace engine
