// Text files of INSTALL over the DOS file functions. A line ends at CR LF,
// a CR alone or an LF alone; 1Ah or the physical end ends the file.
// Written lines end in CR LF, and a file closed after writing gets one 1Ah
// behind its last line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/guest/dos_client.h"
#include "setup/memory_layout.h"

namespace setup {

struct TextFile {
  std::string name;
  bool open = false;
  uint16_t handle = 0;
  int slot = -1;                 // which read buffer of INSTALL's memory
  uint32_t position = 0;         // offset of the next byte read or written
  uint32_t bufferStart = 0;      // file offset of the read buffer's first byte
  uint16_t bufferFill = 0;       // bytes in the read buffer
  bool atEnd = false;            // 1Ah or the physical end was reached
  bool midLine = false;          // the last piece read did not end its line
  bool lastLineOpen = false;     // the file's last line has no line end
  bool writing = false;
  bool wroteText = false;
};

struct LineRead {
  bool ok = true;         // false: DOS refused the read
  bool eof = false;       // the end was reached while reading
  bool complete = true;   // false: the buffer is full and the line goes on
};

class FileIO {
 public:
  explicit FileIO(pc::guest::DosClient& dos) : dos_(dos) {}

  // Opening for reading and writing worked (a read-only file counts as
  // not present).
  bool fileExists(std::string_view name);
  // Mode 0: an existing file; 1: existing or created; others: nothing.
  bool openText(TextFile& file, std::string_view name, int mode);
  // The next piece of a line, at most kLineCapacity characters, without
  // its line end. A longer line comes in several pieces; all but the
  // last have `complete` false.
  LineRead readLine(TextFile& file, std::string& line);
  // One whole line, however many pieces it takes.
  LineRead readWholeLine(TextFile& file, std::string& line);
  // The following writes go to the current position, and the file ends
  // where they end. A last line without line end read before gets its
  // line end first, so what is written starts on a line of its own.
  bool startWriting(TextFile& file);
  // Any length; an empty line is a line end alone.
  bool writeLine(TextFile& file, std::string_view line);
  // The file ends at `position`, and writing goes on from there.
  bool cutAt(TextFile& file, uint32_t position);
  bool closeText(TextFile& file);
  bool deleteFile(std::string_view name);
  bool renameFile(TextFile& file, std::string_view newName);
  // Whole lines, however long.
  void skipLines(TextFile& file, int count);
  // False when a read failed before the end was reached.
  bool skipToEnd(TextFile& file);

 private:
  // -1 at the physical end; -2 when DOS refused the read.
  int peekByte(TextFile& file);
  bool writeBytes(TextFile& file, std::string_view bytes);
  uint16_t readBufferOffset(int slot) const;
  int claimSlot();
  void releaseSlot(TextFile& file);

  pc::guest::DosClient& dos_;
  bool slotBusy_[layout::kFileSlots] = {};
};

}  // namespace setup
