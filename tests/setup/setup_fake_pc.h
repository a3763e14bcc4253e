// A small stand-in PC for INSTALL's unit tests: a text-mode video BIOS with
// two pages, and a DOS with keys from a queue, files in memory, program
// starts recorded and failures that can be switched on. INSTALL meets it
// only through interrupts 10h and 21h and memory, as it meets the real one.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace setup::testing {

// Thrown by the fake DOS when INSTALL asks for a key that no test gave.
struct NoMoreKeys {};
// Thrown by the fake DOS at function 4Ch, as the real one leaves the program.
struct ProgramExit {
  uint8_t code;
};

constexpr uint16_t kTestPrefix = 0x2000;

class FakeVideo {
 public:
  explicit FakeVideo(pc::Machine& m, uint8_t startMode) : m_(m), mode_(startMode) {
    FarPtr at = m.registerRomRoutine([this](pc::Regs& r) { call(r); });
    m.setVector(0x10, at);
  }

  uint8_t mode() const { return mode_; }
  uint8_t activePage() const { return activePage_; }
  std::vector<uint8_t> functionsCalled;
  std::vector<uint8_t> modesSet;
  uint16_t cursorShape = 0;

  uint8_t charAt(int page, int col, int row) { return m_.read8(cell(page, col, row)); }
  uint8_t attrAt(int page, int col, int row) { return m_.read8(cell(page, col, row) + 1); }
  // Characters of one row, trailing blanks kept.
  std::string rowText(int page, int row) {
    std::string s;
    for (int c = 0; c < 80; ++c) s.push_back(char(charAt(page, c, row)));
    return s;
  }
  void put(int page, int col, int row, uint8_t ch, uint8_t attr) {
    m_.write8(cell(page, col, row), ch);
    m_.write8(cell(page, col, row) + 1, attr);
  }
  std::vector<uint8_t> pageBytes(int page) {
    std::vector<uint8_t> b;
    for (uint32_t i = 0; i < 4000; ++i) b.push_back(m_.read8(cell(page, 0, 0) + i));
    return b;
  }
  std::pair<int, int> cursor(int page) const { return {col_[page], row_[page]}; }

 private:
  using FarPtr = pc::FarPtr;
  uint32_t cell(int page, int col, int row) const {
    uint32_t base = mode_ == 7 ? 0xB0000 : 0xB8000;
    return base + uint32_t(page) * 0x1000 + uint32_t(row * 80 + col) * 2;
  }
  void clearPage(int page) {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) put(page, c, r, ' ', 0x07);
  }
  void scrollPage(int page, int top, int bottom, int left, int right, int n, uint8_t attr, bool up) {
    int height = bottom - top + 1;
    if (n == 0 || n > height) n = height;
    for (int i = 0; i < height; ++i) {
      int dst = up ? top + i : bottom - i;
      int src = up ? dst + n : dst - n;
      for (int c = left; c <= right; ++c) {
        bool inside = up ? src <= bottom : src >= top;
        uint8_t ch = inside ? charAt(page, c, src) : ' ';
        uint8_t at = inside ? attrAt(page, c, src) : attr;
        put(page, c, dst, ch, at);
      }
    }
  }
  void teletype(int page, uint8_t ch) {
    int& c = col_[page];
    int& r = row_[page];
    if (ch == '\r') {
      c = 0;
    } else if (ch == '\n') {
      if (++r > 24) {
        r = 24;
        scrollPage(page, 0, 24, 0, 79, 1, 0x07, true);
      }
    } else {
      put(page, c, r, ch, attrAt(page, c, r));
      if (++c > 79) {
        c = 0;
        teletype(page, '\n');
      }
    }
  }
  void call(pc::Regs& r) {
    functionsCalled.push_back(r.ah());
    int page = r.bh() & 1;
    switch (r.ah()) {
      case 0x00:
        mode_ = uint8_t(r.al() & 0x7F);
        modesSet.push_back(r.al());
        activePage_ = 0;
        for (int p = 0; p < 2; ++p) {
          clearPage(p);
          col_[p] = row_[p] = 0;
        }
        break;
      case 0x01:
        cursorShape = r.cx;
        break;
      case 0x02:
        col_[page] = r.dl();
        row_[page] = r.dh();
        break;
      case 0x03:
        r.setDl(uint8_t(col_[page]));
        r.setDh(uint8_t(row_[page]));
        r.cx = cursorShape;
        break;
      case 0x05:
        activePage_ = r.al();
        break;
      case 0x06:
      case 0x07:
        scrollPage(activePage_, r.ch(), r.dh(), r.cl(), r.dl(), r.al(), r.bh(), r.ah() == 0x06);
        break;
      case 0x08:
        r.setAl(charAt(page, col_[page], row_[page]));
        r.setAh(attrAt(page, col_[page], row_[page]));
        break;
      case 0x09:
      case 0x0A:
        for (int i = 0; i < r.cx; ++i) {
          int pos = row_[page] * 80 + col_[page] + i;
          if (pos >= 2000) break;
          uint8_t attr = r.ah() == 0x09 ? r.bl() : attrAt(page, pos % 80, pos / 80);
          put(page, pos % 80, pos / 80, r.al(), attr);
        }
        break;
      case 0x0B:
        palette.push_back(r.bx);
        break;
      case 0x0E:
        teletype(page, r.al());
        break;
      case 0x0F:
        r.setAl(mode_);
        r.setAh(80);
        r.setBh(activePage_);
        break;
      case 0x13:
        for (int i = 0; i < r.cx; ++i) put(page, r.dl() + i, r.dh(), m_.read8(r.es, uint16_t(r.bp + i)), r.bl());
        col_[page] = r.dl() + r.cx;
        row_[page] = r.dh();
        break;
      default:
        break;
    }
  }

 public:
  std::vector<uint16_t> palette;

 private:
  pc::Machine& m_;
  uint8_t mode_;
  uint8_t activePage_ = 0;
  int col_[2] = {0, 0};
  int row_[2] = {0, 0};
};

struct FakeFile {
  std::string bytes;
  bool readOnly = false;
};

struct ExecCall {
  std::string program;
  std::string tail;          // count byte, text and CR as found in memory
  uint16_t environment = 0xFFFF;
  std::string fcb1, fcb2;    // 16 bytes each
};

class FakeDos {
 public:
  explicit FakeDos(pc::Machine& m) : m_(m) {
    pc::FarPtr at = m.registerRomRoutine([this](pc::Regs& r) { call(r); });
    m.setVector(0x21, at);
  }

  // ---- test set-up ---------------------------------------------------------
  std::map<std::string, FakeFile> files;  // full upper-case path without leading backslash
  std::string currentDirectory;           // "" is the root, else "SUB" or "A\B"
  std::deque<uint8_t> keys;               // bytes as function 06h delivers them
  std::optional<uint16_t> execError;      // 4Bh fails with this code
  std::string failWritesTo;               // writes to this file fail after failAfterBytes
  std::size_t failAfterBytes = 0;
  bool failRename = false;
  std::function<void()> duringRename;     // another writer on the drive, just before 56h acts
  bool failReadsOf = false;               // every read of failReadName fails
  std::string failReadName;
  std::function<void()> duringExec;       // what the started program does

  // ---- what INSTALL did ---------------------------------------------------------
  std::vector<ExecCall> execs;
  std::vector<uint16_t> resizes;
  std::optional<uint8_t> exitCode;
  int openHandles() const { return int(handles_.size()); }

  void pressEnter() { keys.push_back(0x0D); }
  void pressUp() { keys.insert(keys.end(), {0x00, 0x48}); }
  void pressDown(int times = 1) {
    for (int i = 0; i < times; ++i) keys.insert(keys.end(), {0x00, 0x50});
  }
  void pressEsc() { keys.push_back(0x1B); }

  std::string resolve(const std::string& dosName) const {
    std::string n = dosName;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (!n.empty() && n[0] == '\\') return n.substr(1);
    return currentDirectory.empty() ? n : currentDirectory + "\\" + n;
  }

 private:
  struct Handle {
    std::string name;
    std::size_t pos = 0;
  };

  std::string nameAt(uint16_t seg, uint16_t off) {
    std::string s;
    for (uint16_t i = 0; i < 128; ++i) {
      uint8_t c = m_.read8(seg, uint16_t(off + i));
      if (!c) break;
      s.push_back(char(c));
    }
    return s;
  }
  void fail(pc::Regs& r, uint16_t code) {
    r.setCarry(true);
    r.ax = code;
  }
  void call(pc::Regs& r) {
    r.setCarry(false);
    switch (r.ah()) {
      case 0x0B:
        if (keys.empty()) throw NoMoreKeys{};
        r.setAl(0xFF);
        break;
      case 0x06:
        if (keys.empty()) {
          r.setZero(true);
          r.setAl(0);
        } else {
          r.setZero(false);
          r.setAl(keys.front());
          keys.pop_front();
        }
        break;
      case 0x3C: {
        std::string n = resolve(nameAt(r.ds, r.dx));
        auto it = files.find(n);
        if (it != files.end() && it->second.readOnly) return fail(r, 5);
        files[n].bytes.clear();
        r.ax = newHandle(n);
        break;
      }
      case 0x3D: {
        std::string n = resolve(nameAt(r.ds, r.dx));
        auto it = files.find(n);
        if (it == files.end()) return fail(r, 2);
        if (it->second.readOnly && (r.al() & 3) != 0) return fail(r, 5);
        r.ax = newHandle(n);
        break;
      }
      case 0x3E:
        if (!handles_.erase(r.bx)) return fail(r, 6);
        break;
      case 0x3F: {
        auto it = handles_.find(r.bx);
        if (it == handles_.end()) return fail(r, 6);
        if (failReadsOf && it->second.name == failReadName) return fail(r, 5);
        const std::string& b = files[it->second.name].bytes;
        std::size_t n = std::min<std::size_t>(r.cx, b.size() > it->second.pos ? b.size() - it->second.pos : 0);
        for (std::size_t i = 0; i < n; ++i) m_.write8(r.ds, uint16_t(r.dx + i), uint8_t(b[it->second.pos + i]));
        it->second.pos += n;
        r.ax = uint16_t(n);
        break;
      }
      case 0x40: {
        auto it = handles_.find(r.bx);
        if (it == handles_.end()) return fail(r, 6);
        std::string& b = files[it->second.name].bytes;
        Handle& h = it->second;
        if (r.cx == 0) {
          b.resize(h.pos);
          r.ax = 0;
          break;
        }
        std::size_t n = r.cx;
        if (h.name == failWritesTo) {
          std::size_t room = h.pos < failAfterBytes ? failAfterBytes - h.pos : 0;
          n = std::min(n, room);
        }
        if (b.size() < h.pos + n) b.resize(h.pos + n);
        for (std::size_t i = 0; i < n; ++i) b[h.pos + i] = char(m_.read8(r.ds, uint16_t(r.dx + i)));
        h.pos += n;
        r.ax = uint16_t(n);
        break;
      }
      case 0x41: {
        std::string n = resolve(nameAt(r.ds, r.dx));
        auto it = files.find(n);
        if (it == files.end()) return fail(r, 2);
        if (it->second.readOnly) return fail(r, 5);
        files.erase(it);
        break;
      }
      case 0x42: {
        auto it = handles_.find(r.bx);
        if (it == handles_.end()) return fail(r, 6);
        it->second.pos = (std::size_t(r.cx) << 16) | r.dx;
        r.ax = uint16_t(it->second.pos);
        r.dx = uint16_t(it->second.pos >> 16);
        break;
      }
      case 0x47: {
        std::string d = currentDirectory;
        for (std::size_t i = 0; i <= d.size(); ++i)
          m_.write8(r.ds, uint16_t(r.si + i), i < d.size() ? uint8_t(d[i]) : 0);
        break;
      }
      case 0x4A:
        resizes.push_back(r.bx);
        break;
      case 0x4B: {
        ExecCall e;
        e.program = nameAt(r.ds, r.dx);
        e.environment = m_.read16(r.es, r.bx);
        pc::FarPtr tail = m_.readFar(r.es, uint16_t(r.bx + 2));
        uint8_t count = m_.read8(tail.segment, tail.offset);
        for (int i = 0; i < count + 2; ++i) e.tail.push_back(char(m_.read8(tail.segment, uint16_t(tail.offset + i))));
        for (int k = 0; k < 2; ++k) {
          pc::FarPtr f = m_.readFar(r.es, uint16_t(r.bx + 6 + 4 * k));
          std::string& out = k == 0 ? e.fcb1 : e.fcb2;
          for (int i = 0; i < 16; ++i) out.push_back(char(m_.read8(f.segment, uint16_t(f.offset + i))));
        }
        execs.push_back(e);
        if (execError) return fail(r, *execError);
        if (duringExec) duringExec();
        break;
      }
      case 0x4C:
        exitCode = r.al();
        throw ProgramExit{r.al()};
      case 0x56: {
        std::string from = resolve(nameAt(r.ds, r.dx));
        std::string to = resolve(nameAt(r.es, r.di));
        if (duringRename) duringRename();
        if (failRename) return fail(r, 5);
        if (!files.count(from)) return fail(r, 2);
        if (files.count(to)) return fail(r, 5);
        files[to] = files[from];
        files.erase(from);
        for (auto& [_, h] : handles_)
          if (h.name == from) h.name = to;
        break;
      }
      default:
        fail(r, 1);
        break;
    }
  }
  uint16_t newHandle(const std::string& name) {
    uint16_t h = 5;
    while (handles_.count(h)) ++h;
    handles_[h] = Handle{name, 0};
    return h;
  }

  pc::Machine& m_;
  std::map<uint16_t, Handle> handles_;
};

// One INSTALL run on the stand-in PC.
struct FakePc {
  explicit FakePc(uint8_t startMode = 3) : video(machine, startMode), dos(machine) {}
  pc::Machine machine;
  FakeVideo video;
  FakeDos dos;
};

}  // namespace setup::testing
