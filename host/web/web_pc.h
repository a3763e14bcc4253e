// The PC of the browser page: a live session on a drive of its own in the
// page's file system, at the DOS prompt, fed keys by their HID usage (the
// page's KeyboardEvent.code) or by the session scripts' key names, and
// session scripts run beside it as dumpo-pc --script runs them. Nothing
// here knows the browser: the page's entry (web/) calls it, and so do the
// native tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "host/live/live_clock.h"
#include "host/live/live_page.h"
#include "host/live/live_session.h"
#include "host/web/picture_book.h"
#include "host/web/web_sound.h"

namespace host::web {

// What the page's controls choose before the PC is switched on.
struct WebPcSetup {
  std::filesystem::path folder;  // the drive C: and the printer's file are made in it
  std::string adapter = "cga";   // an `adapter` kind of the session scripts
  int pins = 24;                 // the printer on LPT1: 9 or 24 pins
  // Where SHOW finds the dots of a picture; none: SHOW reads no pictures.
  std::shared_ptr<const PictureBook> pictures;
};

class WebPc {
 public:
  // Switches the PC on with the adapter and the printer asked for and
  // starts the shell; throws std::invalid_argument for a setup no session
  // script could give.
  WebPc(const WebPcSetup& setup, live::LiveClock& clock);
  ~WebPc();
  WebPc(const WebPc&) = delete;
  WebPc& operator=(const WebPc&) = delete;

  live::PaceReport pace();
  // The shell (or a program it started) waits for a key and every key
  // given so far has reached the PC.
  bool waitsForKey();
  // COMMAND.COM has shown its prompt at least once.
  bool reachedPrompt() const { return reachedPrompt_; }

  // A key of the host keyboard by its HID usage; usages the PC keyboard
  // lacks are passed over.
  void hostKey(uint16_t usage, bool pressed, bool repeat);
  void releaseAllKeys() { session_->releaseAllKeys(); }
  // As the script commands `key NAME[+NAME...]` and `type "TEXT"` (a line
  // feed in TEXT is the Enter key): the reason when the name or a
  // character has no key, and then nothing is typed.
  std::optional<std::string> pressKey(const std::string& word);
  std::optional<std::string> typeText(const std::string& text);

  live::LiveSnapshot snapshot() { return session_->snapshot(); }
  // A picture given to the page, with the dots the browser decoded:
  // copied to drive C: under a name no file there has (dosFileName,
  // freeDosName), and loaded into the screen when a graphics mode shows:
  // load-image takes only a picture of the mode's size, so each screen dot
  // takes the picture's dot at its place (nearest neighbour), and one of
  // the right size stays as it is. The message for the page.
  std::string showPicture(const std::string& name, const std::string& bytes, const pc::DisplayImage& image);
  // The printer's page beside the screen, drawn again as bytes arrive
  // (at most a few times a second); nothing without a printer.
  const live::PagePicture* printerPage() { return session_->shownPage(); }
  // The speaker's samples for the page's queue, `queued` still unplayed.
  std::vector<int16_t> takeSound(size_t queued);
  // What the device on a port ("lpt1") received so far; throws
  // std::invalid_argument for a port without one.
  std::string printerBytes(const std::string& port);
  // The script that switched the PC on and its transcript, for the page.
  const std::string& setupScript() const { return setupScript_; }

 private:
  std::filesystem::path printerFile_;
  std::filesystem::path drive_;
  std::string setupScript_;
  std::ostringstream transcript_;
  std::unique_ptr<live::LiveSession> session_;
  std::unique_ptr<WebSound> sound_;
  live::PcActivity lastActivity_ = live::PcActivity::Running;  // at the last pace(), Running once keys came since
  bool reachedPrompt_ = false;
};

// A session script run as dumpo-pc --script runs it, with `folder` (made
// when missing) as the folder it writes to, its drive C: laid out there
// anew, and `inputs` (`folder` when empty) as the folder it reads from;
// `pictures` is what SHOW and load-image decode with.
struct ScriptRun {
  int exitCode = 0;
  std::string transcript;
  std::string errors;  // dumpo-pc's standard error
};
ScriptRun runSessionScript(const std::string& text, const std::filesystem::path& folder,
                           const std::filesystem::path& inputs = {},
                           const pc::programs::PictureDecoder& pictures = {});

}  // namespace host::web
