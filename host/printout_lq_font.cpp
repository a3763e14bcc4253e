#include "host/printout_lq_font.h"

#include <cmath>

#ifdef DUMPO_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace host {

#ifdef DUMPO_HAVE_FREETYPE

namespace {

// The slant of a typeface that has no italic font: a twelfth of the height.
constexpr double kSlant = 1.0 / 12;
// About 4 MB of glyphs at 180 dpi, 60 MB at 720.
constexpr size_t kMostGlyphs = 2048;

}  // namespace

struct LetterQualityFonts::Library {
  FT_Library ft = nullptr;
  std::map<std::string, FT_Face> faces;  // null: the file is not there

  Library() {
    if (FT_Init_FreeType(&ft)) ft = nullptr;
  }
  ~Library() {
    for (auto& [path, face] : faces) {
      if (face) FT_Done_Face(face);
    }
    if (ft) FT_Done_FreeType(ft);
  }

  FT_Face open(const char* path) {
    auto [it, added] = faces.try_emplace(path, nullptr);
    if (added && ft && FT_New_Face(ft, path, 0, &it->second)) it->second = nullptr;
    return it->second;
  }

  // The first font of the list that opens.
  FT_Face firstOf(const std::array<const char*, 2>& paths) {
    for (const char* p : paths) {
      if (!p) break;
      if (FT_Face face = open(p)) return face;
    }
    return nullptr;
  }
};

namespace {

std::unique_ptr<LetterGlyph> draw(FT_Face face, char32_t ch, double points, int dpi, double widthScale, double slant) {
  const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(ch));
  if (index == 0) return nullptr;
  if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(points * 64)), FT_UInt(dpi), FT_UInt(dpi))) return nullptr;
  FT_Matrix matrix{FT_Fixed(std::lround(widthScale * 0x10000)), FT_Fixed(std::lround(slant * 0x10000)), 0, 0x10000};
  FT_Set_Transform(face, &matrix, nullptr);
  const bool failed = FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0;
  FT_Set_Transform(face, nullptr, nullptr);
  if (failed || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return nullptr;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  auto glyph = std::make_unique<LetterGlyph>();
  glyph->mask.width = int(bitmap.width);
  glyph->mask.height = int(bitmap.rows);
  glyph->mask.values.resize(size_t(bitmap.width) * bitmap.rows);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
    std::copy(row, row + bitmap.width, glyph->mask.values.begin() + std::ptrdiff_t(y * bitmap.width));
  }
  glyph->left = face->glyph->bitmap_left;
  glyph->top = face->glyph->bitmap_top;
  // The outline's own advance, unhinted, in 16.16 pixels at this size.
  glyph->advance = double(face->glyph->linearHoriAdvance) / 0x10000 * widthScale / dpi;
  return glyph;
}

}  // namespace

const LetterGlyph* LetterQualityFonts::glyph(const Typeface& face, bool italic, char32_t ch, double widthScale) {
  const Key key{face.number, italic, ch, int(std::lround(widthScale * 1024))};
  // A stream that keeps changing pitch and face would keep every glyph at
  // every width: past this many they are drawn anew.
  if (glyphs_.size() >= kMostGlyphs && !glyphs_.count(key)) glyphs_.clear();
  auto [it, added] = glyphs_.try_emplace(key);
  if (!added) return it->second.get();
  const bool slanted = italic && face.slantsItself;
  FT_Face font = library_->firstOf(italic && !slanted ? face.italic : face.upright);
  if (font) it->second = draw(font, ch, face.points, dpi_, std::get<3>(key) / 1024.0, slanted ? kSlant : 0);
  return it->second.get();
}

#else  // without FreeType every character of letter quality falls back to draft

struct LetterQualityFonts::Library {};

const LetterGlyph* LetterQualityFonts::glyph(const Typeface&, bool, char32_t, double) {
  (void)dpi_;
  return nullptr;
}

#endif

LetterQualityFonts::LetterQualityFonts(int dpi) : dpi_(dpi), library_(std::make_unique<Library>()) {}

LetterQualityFonts::~LetterQualityFonts() = default;

}  // namespace host
