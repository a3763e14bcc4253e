// A driver image in a bare machine with a fake video BIOS that answers
// set cursor, read character and read pixel from a screen the test
// draws, a printer on LPT1 that records bytes, and a parser that checks
// a graphic print's byte stream and cuts it into its commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/core/layout.h"
#include "driver/printer/commands.h"
#include "platform/guest/bios_data.h"
#include "tests/driver/core_fixture.h"

namespace dumpo::render_test {

using Bytes = std::vector<uint8_t>;

// Builds expected byte streams: text, ESC sequences and repeats.
struct Stream {
  Bytes v;
  Stream& text(std::string_view s) {
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  Stream& bytes(std::initializer_list<int> b) {
    for (int x : b) v.push_back(uint8_t(x));
    return *this;
  }
  Stream& repeat(uint8_t b, size_t n) {
    v.insert(v.end(), n, b);
    return *this;
  }
  Stream& colour(int n) { return bytes({0x1B, 0x72, n}); }
  Stream& cr() { return bytes({0x0D}); }
  Stream& lf() { return bytes({0x0A}); }
  Stream& append(const Stream& s) {
    v.insert(v.end(), s.v.begin(), s.v.end());
    return *this;
  }
};

// Interrupt 10h: 02h places the cursor of a page, 08h reads the cell at
// it from `cells`, 0Dh reads a pixel from `pixel`.
struct FakeScreenBios {
  std::map<std::pair<int, int>, std::pair<uint8_t, uint8_t>> cells;  // (column, row) -> (char, attr)
  std::pair<uint8_t, uint8_t> blank{' ', 0x07};
  std::function<uint8_t(uint16_t, uint16_t)> pixel = [](uint16_t, uint16_t) { return uint8_t(0); };
  std::function<void()> onReadCharacter;           // after each 08h
  std::function<void(uint16_t, uint16_t)> onReadPixel;  // after each 0Dh
  uint8_t cursorColumn = 0, cursorRow = 0;
  std::vector<std::pair<uint8_t, uint8_t>> cellsRead;  // (column, row) of each 08h
  std::vector<uint8_t> pagesUsed;
  uint64_t pixelsRead = 0;

  void install(pc::Machine& m) {
    testing::fakeInterrupt(m, 0x10, [this](pc::Regs& r) { serve(r); });
  }
  void serve(pc::Regs& r) {
    switch (r.ah()) {
      case 0x02:
        cursorColumn = r.dl();
        cursorRow = r.dh();
        pagesUsed.push_back(r.bh());
        break;
      case 0x08: {
        auto it = cells.find({cursorColumn, cursorRow});
        auto cell = it == cells.end() ? blank : it->second;
        r.ax = uint16_t(cell.first | (cell.second << 8));
        cellsRead.emplace_back(cursorColumn, cursorRow);
        pagesUsed.push_back(r.bh());
        if (onReadCharacter) onReadCharacter();
        break;
      }
      case 0x0D:
        ++pixelsRead;
        r.setAl(pixel(r.cx, r.dx));
        if (onReadPixel) onReadPixel(r.cx, r.dx);
        break;
      default: break;
    }
  }
  void put(int column, int row, std::string_view text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) cells[{column + int(i), row}] = {uint8_t(text[i]), attribute};
  }
  void fillRow(int row, int width, uint8_t character, uint8_t attribute) {
    for (int c = 0; c < width; ++c) cells[{c, row}] = {character, attribute};
  }
};

struct RenderFixture : testing::DriverFixture {
  FakeScreenBios screen;

  explicit RenderFixture(const BuildProfile& profile = kProfile24H) : DriverFixture(profile) {
    screen.install(m);
    ctx.set(dv::port, 1);
    ctx.set(dv::savedKeyboard, 0);
    ctx.set(dv::directScreen, 0);
    ctx.set(dv::jobFormFeed, 0);
    ctx.set(dv::flushBeforePrint, 0);
    ctx.set(dv::page, 0);
  }

  void textScreen(uint8_t mode, uint8_t columns, uint8_t rows) {
    ctx.set(dv::mode, mode);
    ctx.set(dv::columns, columns);
    ctx.set(dv::rows, rows);
  }
  void settings(uint8_t colourPrint, uint8_t background) {
    ctx.set(dv::colourPrint, colourPrint);
    ctx.set(dv::background, background);
  }
  // Video BIOS data that tells the screen code the mode's colours.
  void graphicScreen(uint8_t mode) {
    ctx.set(dv::mode, mode);
    ctx.set(dv::printMode, 0);
  }
  // The EGA palette as the BIOS keeps it in its dynamic save area.
  void egaPalette(const std::array<uint8_t, 16>& values) {
    ctx.set(dv::egaColour, 1);
    pc::bda::biosData(m).set(pc::bda::kEgaSavePointer, pc::FarPtr{0x0000, 0x0900});
    m.writeFar(0x0900, 0x0004, pc::FarPtr{0x0100, 0x0900});
    for (uint16_t i = 0; i < 16; ++i) m.write8(0x0900, uint16_t(0x0100 + i), values[i]);
  }

  // The printer stream of a text print between beginPrint and endPrint,
  // after checking both ends (colour 0 before and after; pitch 12,
  // Draft as the defaults leave them).
  Bytes textBody() const {
    Stream begin;
    begin.bytes({0x1B, 0x40, 0x12, 0x1B, 0x4A, 0x18, 0x0D}).colour(0);
    begin.bytes({0x1B, 0x4D, 0x1B, 0x78, 0x00, 0x1B, 0x35, 0x1B, 0x46, 0x1B, 0x2D, 0x00});
    begin.bytes({0x1B, 0x52, 0x00, 0x1B, 0x74, 0x01, 0x1B, 0x36});
    return body(begin.v);
  }
  // A graphic print's stream behind beginPrint, endPrint included.
  Bytes afterGraphicBegin() const {
    const Bytes begin{0x1B, 0x40, 0x12, 0x1B, 0x4A, 0x18, 0x0D, 0x1B, 0x72, 0x00};
    const Bytes& all = printer.bytes;
    bool framed = all.size() >= begin.size() && std::equal(begin.begin(), begin.end(), all.begin());
    EXPECT_TRUE(framed) << "beginPrint bytes";
    return framed ? Bytes(all.begin() + long(begin.size()), all.end()) : Bytes{};
  }

 private:
  Bytes body(const Bytes& begin) const {
    const Bytes end{0x1B, 0x72, 0x00};
    const Bytes& all = printer.bytes;
    EXPECT_GE(all.size(), begin.size() + end.size());
    if (all.size() < begin.size() + end.size()) return {};
    EXPECT_TRUE(std::equal(begin.begin(), begin.end(), all.begin())) << "beginPrint bytes";
    EXPECT_TRUE(std::equal(end.begin(), end.end(), all.end() - long(end.size()))) << "endPrint bytes";
    return Bytes(all.begin() + long(begin.size()), all.end() - long(end.size()));
  }
};

// One command of a graphic print's byte stream.
struct GraphicCommand {
  enum Kind { Colour, Feed, BitImage, CarriageReturn, FormFeed } kind;
  uint8_t value = 0;        // colour, feed units, density
  uint16_t columns = 0;     // bit image: announced columns
  Bytes data;               // bit image: the column bytes behind the header
};

// Cuts a graphic body into commands; any other byte, or a header whose
// count runs past the end, fails the test.
inline std::vector<GraphicCommand> parseGraphic(const Bytes& body) {
  std::vector<GraphicCommand> out;
  size_t i = 0;
  auto need = [&](size_t n) {
    if (i + n > body.size()) {
      ADD_FAILURE() << "stream ends inside a command at byte " << i;
      return false;
    }
    return true;
  };
  while (i < body.size()) {
    uint8_t b = body[i];
    if (b == 0x0D || b == 0x0C) {
      out.push_back({b == 0x0D ? GraphicCommand::CarriageReturn : GraphicCommand::FormFeed});
      ++i;
      continue;
    }
    if (b != 0x1B || !need(3)) {
      ADD_FAILURE() << "unexpected byte " << int(b) << " at " << i;
      return out;
    }
    uint8_t c = body[i + 1];
    if (c == 0x72 || c == 0x4A) {
      out.push_back({c == 0x72 ? GraphicCommand::Colour : GraphicCommand::Feed, body[i + 2]});
      i += 3;
      continue;
    }
    if (c != 0x2A || !need(5)) {
      ADD_FAILURE() << "unexpected command " << int(c) << " at " << i;
      return out;
    }
    GraphicCommand cmd{GraphicCommand::BitImage, body[i + 2]};
    cmd.columns = uint16_t(body[i + 3] | (body[i + 4] << 8));
    size_t n = size_t(cmd.columns) * size_t(bytesPerColumn(cmd.value));
    i += 5;
    if (!need(n)) return out;
    cmd.data.assign(body.begin() + long(i), body.begin() + long(i + n));
    i += n;
    out.push_back(std::move(cmd));
  }
  return out;
}

inline size_t countKind(const std::vector<GraphicCommand>& cmds, GraphicCommand::Kind kind) {
  size_t n = 0;
  for (const auto& c : cmds) n += c.kind == kind ? 1 : 0;
  return n;
}

}  // namespace dumpo::render_test
