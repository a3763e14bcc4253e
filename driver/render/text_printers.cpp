// The text printer of a routine number from the job's tables.
#include "driver/render/render.h"
#include "driver/render/text_print.h"

namespace dumpo {

void runTextPrinter(const DriverContext& ctx, uint8_t textPrinter) {
  switch (TextPrinter(textPrinter)) {
    case TextPrinter::Mono: printMonoText(ctx); break;
    case TextPrinter::Colour40: printColourText(ctx, kRowLength40); break;
    case TextPrinter::Colour80: printColourText(ctx, kRowLength80); break;
    case TextPrinter::GraphicText40: printGraphicScreenText(ctx, kRowLength40); break;
    case TextPrinter::GraphicText80: printGraphicScreenText(ctx, kRowLength80); break;
    case TextPrinter::None: break;
  }
}

}  // namespace dumpo
