#include "host/terminal/picture_text.h"

#include <algorithm>
#include <cctype>

namespace host::terminal {

namespace {

// Blanks a menu line keeps between its words and its frame; more than
// these split a row into runs of their own.
constexpr int kMostBlanksInRun = 12;

struct CellColours {
  uint32_t fore;
  uint32_t back;
};

// The two colours of a character cell: the more common is the background.
CellColours coloursOf(const pc::DisplayImage& p, pc::CellGrid grid, int column, int row) {
  int x0 = column * grid.width * grid.dotWidth, y0 = row * grid.height;
  uint32_t first = p.rgb[size_t(y0) * size_t(p.width) + size_t(x0)];
  uint32_t other = first;
  int firstCount = 0, otherCount = 0;
  for (int y = y0; y < y0 + grid.height; ++y) {
    for (int x = x0; x < x0 + grid.width * grid.dotWidth; ++x) {
      uint32_t c = p.rgb[size_t(y) * size_t(p.width) + size_t(x)];
      if (c == first) {
        ++firstCount;
      } else {
        other = c;
        ++otherCount;
      }
    }
  }
  return firstCount >= otherCount ? CellColours{other, first} : CellColours{first, other};
}

bool isBlank(char code) { return code == ' ' || code == '\0'; }

struct Span {
  int first;
  int end;
};

std::vector<Span> runsOf(const std::string& line) {
  std::vector<Span> runs;
  int blanks = 0;
  for (int i = 0; i < int(line.size()); ++i) {
    if (isBlank(line[size_t(i)])) {
      ++blanks;
      continue;
    }
    if (runs.empty() || blanks > kMostBlanksInRun) {
      runs.push_back({i, i + 1});
    } else {
      runs.back().end = i + 1;
    }
    blanks = 0;
  }
  return runs;
}

// Letters and digits (CP437's accented letters too): what makes a run text
// and not an edge of the picture that happens to look like "_" or "▀".
bool isWordy(const std::string& line, Span s) {
  for (int i = s.first; i < s.end; ++i) {
    auto c = uint8_t(line[size_t(i)]);
    if (std::isalnum(c) || (c >= 0x80 && c <= 0xA5)) return true;
  }
  return false;
}

bool overlaps(Span a, Span b) { return a.first < b.end && b.first < a.end; }

// The runs of every character row; a run without a letter or digit stays
// only beside one with them (a menu's frame), else it is the picture's.
std::vector<std::vector<Span>> textRuns(const std::vector<std::string>& lines) {
  std::vector<std::vector<Span>> all, kept(lines.size());
  for (const std::string& line : lines) all.push_back(runsOf(line));
  auto wordyNear = [&](size_t row, Span s) {
    for (size_t r = row == 0 ? 0 : row - 1; r <= row + 1 && r < lines.size(); ++r) {
      for (Span o : all[r]) {
        if (overlaps(s, o) && isWordy(lines[r], o)) return true;
      }
    }
    return false;
  };
  for (size_t r = 0; r < lines.size(); ++r) {
    for (Span s : all[r]) {
      if (wordyNear(r, s)) kept[r].push_back(s);
    }
  }
  return kept;
}

}  // namespace

std::vector<TextRun> pictureText(const pc::DisplayImage& picture, pc::CellGrid grid, const HalfBlockPicture& fitted) {
  std::vector<TextRun> out;
  if (fitted.columns <= 0 || fitted.rows <= 0 || grid.width <= 0 || grid.height <= 0 || grid.dotWidth <= 0) return out;
  std::vector<std::string> lines = pc::readTextFromPixels(picture, grid);
  std::vector<std::vector<Span>> rowRuns = textRuns(lines);
  const int cellPixels = grid.width * grid.dotWidth;
  int lastRow = fitted.top - 1;
  int lastTextRow = -2;
  for (int r = 0; r < int(lines.size()); ++r) {
    const std::vector<Span>& runs = rowRuns[size_t(r)];
    if (runs.empty()) continue;
    // Lines of text one under the other (a menu) stay so, whatever the scale.
    int mapped = fitted.top + int(int64_t(r * grid.height + grid.height / 2) * fitted.rows / picture.height);
    int wanted = r == lastTextRow + 1 ? lastRow + 1 : std::max(mapped, lastRow + 1);
    int row = std::min(wanted, fitted.top + fitted.rows - 1);
    lastRow = row;
    lastTextRow = r;
    for (Span s : runs) {
      int length = std::min(s.end - s.first, fitted.columns);
      int centre = int(int64_t((s.first + s.end) * cellPixels / 2) * fitted.columns / picture.width);
      int column = std::clamp(fitted.left + centre - length / 2, fitted.left, fitted.left + fitted.columns - length);
      TextRun run{column, row, {}, {}, {}};
      for (int c = s.first; c < s.first + length; ++c) {
        CellColours colours = coloursOf(picture, grid, c, r);
        run.codes.push_back(uint8_t(lines[size_t(r)][size_t(c)]));
        run.fore.push_back(colours.fore);
        run.back.push_back(colours.back);
      }
      out.push_back(std::move(run));
    }
  }
  return out;
}

}  // namespace host::terminal
