// Letter-quality characters: the glyphs of the printer's typefaces drawn
// by FreeType as coverage masks in the paper's own dots.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "host/printout_ink.h"
#include "host/printout_typeface.h"

namespace host {

struct LetterGlyph {
  Coverage mask;
  int left = 0;        // paper dots from the pen to the mask's left edge
  int top = 0;         // paper dots from the mask's top edge down to the baseline
  double advance = 0;  // inches the pen moves, at the width asked for
};

// The fonts of one printout at one resolution: each font file is opened
// once, each glyph drawn once at each width. Unhinted outlines with
// FreeType's fixed settings, so the same stream gives the same dots.
class LetterQualityFonts {
 public:
  explicit LetterQualityFonts(int dpi);
  ~LetterQualityFonts();
  LetterQualityFonts(const LetterQualityFonts&) = delete;
  LetterQualityFonts& operator=(const LetterQualityFonts&) = delete;

  // The glyph of `ch` in `face`, `widthScale` times its natural width;
  // nullptr when no font of the typeface is installed or it lacks `ch`.
  // Valid until the next call.
  const LetterGlyph* glyph(const Typeface& face, bool italic, char32_t ch, double widthScale);

 private:
  struct Library;
  // Typeface number, italic, character, width in 1/1024.
  using Key = std::tuple<int, bool, char32_t, int>;
  int dpi_;
  std::unique_ptr<Library> library_;
  std::map<Key, std::unique_ptr<LetterGlyph>> glyphs_;  // null: not there
};

}  // namespace host
