// A printout picture against its golden PNG in tests/printout/: soft dot
// edges may round a little differently from one build to the next, so a
// few dots may differ by a little; a dot moved or a colour changed is far
// more. DUMPO_UPDATE_PRINTOUT_GOLDENS=1 rewrites the goldens (review them
// by eye); a failing run leaves NAME.actual.png in the working folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/png_writer.h"
#include "platform/video/display_image.h"
#include "tests/png_read_back.h"

namespace host::test {

struct GoldenTolerance {
  int channel;          // the most a colour channel may differ unnoticed
  double shareOfDots;   // the share of dots that may differ by more
};

inline int worstChannel(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {16, 8, 0}) worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return worst;
}

inline void expectLikeGolden(const pc::DisplayImage& actual, const std::string& name, GoldenTolerance tolerance) {
  const std::filesystem::path golden = std::filesystem::path(DUMPO_TEST_DATA) / "printout" / (name + ".png");
  if (std::getenv("DUMPO_UPDATE_PRINTOUT_GOLDENS") != nullptr) writePng(golden, actual);
  const pc::DisplayImage expected = pc::test::readPngFile(golden);
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  size_t beyond = 0;
  for (size_t i = 0; i < actual.rgb.size(); ++i) beyond += worstChannel(actual.rgb[i], expected.rgb[i]) > tolerance.channel;
  if (double(beyond) > tolerance.shareOfDots * double(actual.rgb.size())) {
    writePng(name + ".actual.png", actual);
    ADD_FAILURE() << beyond << " dots differ from " << golden << "; this run's picture is "
                  << std::filesystem::absolute(name + ".actual.png");
  }
}

}  // namespace host::test
