#pragma once
// The fonts text is shaped and drawn with: a regular and a bold face of a primary font
// and fallbacks for the scripts it lacks (Arabic), read from Debian's font packages
// (fonts-dejavu-core, fonts-noto-core) at fixed paths, or from the folder in
// SKV_FONT_DIR. A machine without any of them gets no faces: the layout then falls back
// to its fixed headless metric and says so once on the log.
//
// Process-wide and loaded on first use; FreeType and HarfBuzz objects are not thread
// safe, so only the main loop uses it.
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

class FontSet {
 public:
  struct Face {
    std::string file;
    bool bold = false;
    FT_FaceRec_* ftFace = nullptr;
    hb_font_t* hbFont = nullptr;  // scaled to units per em: positions are resolution-free
    int unitsPerEm = 1000;
    float ascender = 0.8f;   // per font size unit
    float descender = 0.2f;  // positive, below the baseline
  };

  static FontSet& Instance();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  ~FontSet();

  bool empty() const { return faces_.empty(); }
  const std::vector<Face>& faces() const { return faces_; }
  const Face& face(int index) const { return faces_[static_cast<std::size_t>(index)]; }
  // The first face of the wanted weight that has `codePoint` (a face of the other weight
  // when none of this one has); the primary face when none has it.
  int FaceFor(char32_t codePoint, bool bold) const;
  // The primary face of a weight.
  int Primary(bool bold) const;
  FT_LibraryRec_* library() const { return library_; }

 private:
  FontSet();
  void Load(const std::string& file, bool bold);

  FT_LibraryRec_* library_ = nullptr;
  std::vector<Face> faces_;
};

}  // namespace engine
