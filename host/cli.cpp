#include "host/cli.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <variant>

#include "host/cli_commands.h"
#include "host/host_files.h"
#include "host/message_text.h"
#include "host/terminal/terminal_run.h"
#include "host/window/window_run.h"

namespace host {

namespace {

// What each option's value is, for the message when it is an empty word.
void refuseEmptyValues(const Invocation& inv) {
  struct Value {
    const std::optional<std::string>& value;
    const char* option;
    const char* what;
  } values[] = {
      {inv.script, "--script", "a file"},          {inv.drive, "--drive", "a folder"},
      {inv.out, "--out", "a folder"},              {inv.transcript, "--transcript", "a file"},
      {inv.pins, "--pins", "24 or 9"},             {inv.maxPages, "--max-pages", "a number of pages"},
      {inv.paper, "--paper", "fanfold, a4 or letter"}, {inv.dpi, "--dpi", "90, 180, 360 or 720"},
      {inv.pcTimeLimit, "--pc-time-limit", "a time"}, {inv.timeLimit, "--time-limit", "a time"},
      {inv.printoutIn, "--printout", "a printer file and a picture file"},
      {inv.printoutOut, "--printout", "a printer file and a picture file"},
      {inv.listingIn, "--printout-listing", "a printer file and a listing file"},
      {inv.listingOut, "--printout-listing", "a printer file and a listing file"},
      {inv.traceCategories, "--trace", "categories and a file"}, {inv.traceFile, "--trace", "categories and a file"},
  };
  for (const Value& v : values) {
    if (v.value && v.value->empty()) {
      throw BadInvocation(std::string(v.option) + " needs " + v.what + ", not an empty word");
    }
  }
}

// --printout-listing stands alone: any other option would be ignored.
void refuseCompanyOfListing(const Invocation& inv) {
  bool others = inv.script || inv.drive || inv.out || inv.transcript || inv.pins || inv.maxPages || inv.paper || inv.dpi ||
                inv.pcTimeLimit || inv.timeLimit || inv.printoutIn || inv.traceCategories || inv.demo ||
                inv.window || inv.terminal || inv.mute;
  if (others) throw BadInvocation("--printout-listing takes nothing else beside its two files");
}

int dispatch(Invocation inv) {
  refuseEmptyValues(inv);
  if (inv.listingIn) {
    refuseCompanyOfListing(inv);
    return writeListing(inv);
  }
  if (inv.window && inv.terminal) throw BadInvocation("--window and --terminal are two ways of one session: take one");
  if (inv.window) return window::runWindow(inv);
  if (inv.terminal) return terminal::runTerminal(inv);
  if (inv.printoutIn) return drawPrintout(inv);
  if (inv.mute) throw BadInvocation("--mute belongs to --window");
  return runSession(std::move(inv));
}

}  // namespace

std::string readInvocationInput(const std::filesystem::path& file, size_t maxBytes, const char* what) {
  auto bytes = readRegularFile(file, maxBytes);
  if (auto* refusal = std::get_if<FileRefusal>(&bytes)) {
    throw BadInvocation(std::string("cannot read ") + what + " " + file.string() + ": " + refusal->reason);
  }
  return std::get<std::string>(std::move(bytes));
}

std::filesystem::path folderArgument(const std::string& dir, const char* option) {
  std::filesystem::path folder = std::filesystem::absolute(dir);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    throw BadInvocation(std::string("cannot use ") + option + " folder " + dir + ": " +
                        (ec ? ec.message() : "it is not a folder"));
  }
  return folder;
}

int runCli(int argc, char** argv) {
  try {
    Invocation inv = parseInvocation(argc, argv);
    if (inv.help) {
      std::cout << helpText();
      return 0;
    }
    if (inv.version) {
      std::cout << versionText();
      return 0;
    }
    return dispatch(std::move(inv));
  } catch (const BadInvocation& e) {
    std::cerr << "dumpo-pc: " << printableMessage(e.what()) << "\ntry 'dumpo-pc --help'\n";
    return 2;
  }
}

int runGuarded(const std::function<int()>& program, std::ostream& errors) {
  try {
    return program();
  } catch (const std::exception& e) {
    errors << "dumpo-pc: " << printableMessage(e.what()) << "\n";
  } catch (...) {
    errors << "dumpo-pc: an unexpected error ended the program\n";
  }
  return 1;
}

}  // namespace host
