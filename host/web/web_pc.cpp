#include "host/web/web_pc.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "host/default_drive.h"
#include "host/host_files.h"
#include "host/key_commands.h"
#include "host/live/live_scale.h"
#include "host/message_text.h"
#include "host/output_lines.h"
#include "host/script.h"
#include "host/session.h"
#include "host/web/given_names.h"

namespace host::web {

namespace {

// The adapters the page offers are the session scripts' own kinds; the
// page's choice is matched against them, never pasted into a script.
constexpr std::array<std::string_view, 7> kAdapterKinds = {"mda", "hgc", "hgc+", "cga", "ega-mono", "ega-color",
                                                          "ega-64"};

std::string setupScriptOf(const WebPcSetup& setup) {
  if (std::find(kAdapterKinds.begin(), kAdapterKinds.end(), setup.adapter) == kAdapterKinds.end()) {
    throw std::invalid_argument("no such adapter: " + printableMessage(setup.adapter));
  }
  if (setup.pins != 9 && setup.pins != 24) throw std::invalid_argument("a printer has 9 or 24 pins");
  return "adapter " + setup.adapter + "\nprinter lpt1 lpt1.prn " + std::to_string(setup.pins) + "-pin\n";
}

// One script line parsed: the reason when it is bad.
std::optional<std::string> parseLine(const std::string& line, Command& command) {
  ParseResult parsed = parseScriptChecked(line);
  if (parsed.error) return parsed.error->reason;
  if (parsed.commands.size() != 1) return std::string("nothing to type");
  command = std::move(parsed.commands.front());
  return std::nullopt;
}

// TEXT as the quoted word of `type "TEXT"`, its quotes and backslashes
// escaped so that it stays one word, whatever it holds.
std::string quoted(std::string_view text) {
  std::string word = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') word += '\\';
    word += ch;
  }
  return word + "\"";
}

}  // namespace

WebPc::WebPc(const WebPcSetup& setup, live::LiveClock& clock)
    : printerFile_(setup.folder / "lpt1.prn"), drive_(defaultDriveFolder(setup.folder)),
      setupScript_(setupScriptOf(setup)) {
  std::filesystem::create_directories(setup.folder);
  SessionOptions options;
  options.outDir = setup.folder;
  options.scriptDir = setup.folder;
  options.scriptName = "the page's set-up";
  if (setup.pictures) options.pictures = decoderOf(setup.pictures);
  // The page's own keys are buttons: every key goes on to the PC.
  session_ = std::make_unique<live::LiveSession>(options, transcript_, clock, live::WindowKeys::PassedOn);
  std::ostringstream errors;
  ParseResult parsed = parseScriptChecked(setupScript_);
  if (parsed.error || session_->runScript(parsed.commands, errors) != 0) {
    throw std::invalid_argument("the PC cannot be switched on: " + errors.str());
  }
  session_->goLive();
  session_->showPage(true);
  sound_ = std::make_unique<WebSound>(session_->pc().machine().now());
}

WebPc::~WebPc() = default;

live::PaceReport WebPc::pace() {
  live::PaceReport report = session_->pace();
  session_->repeatKeys();
  if (report.activity == live::PcActivity::WaitingForKey) reachedPrompt_ = true;
  lastActivity_ = report.activity;
  return report;
}

bool WebPc::waitsForKey() {
  return lastActivity_ == live::PcActivity::WaitingForKey && !session_->pc().keyboard().hasPending();
}

void WebPc::hostKey(uint16_t usage, bool pressed, bool repeat) {
  session_->key(live::KeyEvent{live::HostKey(usage), pressed, repeat});
  lastActivity_ = live::PcActivity::Running;
}

std::optional<std::string> WebPc::pressKey(const std::string& word) {
  Command command;
  if (auto bad = parseLine("key " + word, command)) return bad;
  if (command.args.size() != 1) return "one key word, such as ctrl+c, is expected: " + printableMessage(word);
  try {
    KeyPress press = keyPressOf(command.args[0].text);
    session_->pc().keyboard().pressKey(press.key, press.modifiers);
  } catch (const ScriptError& e) {
    return e.reason();
  }
  lastActivity_ = live::PcActivity::Running;
  return std::nullopt;
}

std::optional<std::string> WebPc::typeText(const std::string& text) {
  // Every line checked first, so that a bad character types nothing.
  std::vector<std::string> keys;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    Command command;
    if (auto bad = parseLine("type " + quoted(std::string_view(text).substr(start, end - start)), command)) return bad;
    try {
      keys.push_back(toCp437(command.args[0]));
    } catch (const ScriptError& e) {
      return e.reason();
    }
    start = end + 1;
  }
  pc::Keyboard& keyboard = session_->pc().keyboard();
  for (size_t line = 0; line < keys.size(); ++line) {
    if (line > 0) keyboard.pressKey(keyPressOf("enter").key);
    for (char ch : keys[line]) {
      if (!keyboard.typeCharacter(uint8_t(ch))) return "no key types the character \"" + showByte(uint8_t(ch)) + "\"";
    }
  }
  lastActivity_ = live::PcActivity::Running;
  return std::nullopt;
}

std::string WebPc::showPicture(const std::string& name, const std::string& bytes, const pc::DisplayImage& image) {
  std::string message;
  try {
    std::string dosName = freeDosName(drive_, dosFileName(name));
    writeHostFile(drive_ / dosName, bytes);
    message = "C:\\" + dosName;
    pc::VideoSystem& video = session_->pc().video();
    if (std::optional<pc::ImageFormat> format = video.imageFormat()) {
      video.loadImage(live::scaleNearest(image, format->width, format->height));
      message += ", shown in " + format->modeName;
    }
  } catch (const std::exception& e) {
    message = "cannot keep the picture: " + std::string(e.what());
  }
  return printableMessage(message);
}

std::vector<int16_t> WebPc::takeSound(size_t queued) {
  return sound_->take(session_->pc().speaker(), session_->pc().machine().now(), queued);
}

std::string WebPc::printerBytes(const std::string& port) {
  if (port != "lpt1") throw std::invalid_argument("no printer is attached to " + printableMessage(port));
  session_->pc().printers().flush();
  return readHostFile(printerFile_).value_or("");
}

ScriptRun runSessionScript(const std::string& text, const std::filesystem::path& folder,
                           const std::filesystem::path& inputs, const pc::programs::PictureDecoder& pictures) {
  ScriptRun run;
  std::filesystem::create_directories(folder);
  ParseResult parsed = parseScriptChecked(text);
  std::ostringstream transcript, errors;
  if (parsed.error) {
    errors << Session::messagePlace("the script", parsed.error->line) << printableMessage(parsed.error->reason)
           << "\n";
    run.exitCode = 1;
  } else {
    SessionOptions options;
    options.outDir = folder;
    options.scriptDir = inputs.empty() ? folder : inputs;
    options.scriptName = "the script";
    options.pictures = pictures;
    Session session(options, transcript);
    run.exitCode = session.run(parsed.commands, errors);
  }
  run.transcript = transcript.str();
  run.errors = errors.str();
  return run;
}

}  // namespace host::web
