#include "host/printout_typeface.h"

namespace host {

namespace {

#define URW "/usr/share/fonts/opentype/urw-base35/"
#define LIBERATION "/usr/share/fonts/truetype/liberation/"

// The sizes give capitals of about 1/10 inch, the height of a printer's
// letter-quality capitals at 10 and 12 cpi; Prestige, a typewriter's
// elite face, has no free twin: Liberation Mono's slab serifs stand in.
constexpr std::array<Typeface, 6> kTypefaces{{
    {0, "Roman", {URW "NimbusRoman-Regular.otf", LIBERATION "LiberationSerif-Regular.ttf"},
     {URW "NimbusRoman-Italic.otf", LIBERATION "LiberationSerif-Italic.ttf"}, false, 10.5},
    {1, "Sans Serif", {URW "NimbusSans-Regular.otf", LIBERATION "LiberationSans-Regular.ttf"},
     {URW "NimbusSans-Italic.otf", LIBERATION "LiberationSans-Italic.ttf"}, false, 10},
    {2, "Courier", {URW "NimbusMonoPS-Regular.otf", nullptr}, {URW "NimbusMonoPS-Italic.otf", nullptr}, false, 12},
    {3, "Prestige", {LIBERATION "LiberationMono-Regular.ttf", nullptr}, {LIBERATION "LiberationMono-Italic.ttf", nullptr},
     false, 10.5},
    {4, "Script", {URW "Z003-MediumItalic.otf", nullptr}, {URW "Z003-MediumItalic.otf", nullptr}, false, 12.5},
    {5, "OCR-B", {"/usr/share/fonts/opentype/ocr-b/OCRB.otf", nullptr}, {nullptr, nullptr}, true, 10.5},
}};

#undef URW
#undef LIBERATION

}  // namespace

const Typeface* typefaceOf(uint8_t number) {
  for (const Typeface& t : kTypefaces) {
    if (t.number == number) return &t;
  }
  return nullptr;
}

}  // namespace host
