#include "host/cli_invocation.h"

#include <CLI/CLI.hpp>

#include <string_view>
#include <vector>

namespace host {

namespace {

const char* const kDescription =
    "Runs one simulated PC (BIOS, DOS, display adapters, keyboard, speaker, printer ports) from a session "
    "script, one command per line, and writes a transcript of what the session reports. The script commands "
    "are described in docs/session-scripts.md and in the user guide, docs/user-guide.md.";

const char* const kFooter =
    "TIME is seconds (90, 2.5) or 500ms, 90s, 10m, 1h.\n"
    "Host keys in the window: every key goes to the PC as its keyboard sends it; Ctrl+Alt+P is PrtSc "
    "(the desktop often keeps PrtSc for itself); Ctrl+Pause is Ctrl+Break, Alt+PrtSc System Request. "
    "The window's own: Ctrl+Alt+V shows the printer's page beside the screen, Ctrl+Alt+S saves its printout "
    "as OUT/lpt1-printout-N.png (a new N each time); a PNG dropped on the window is loaded as load-image "
    "loads one.\n"
    "Host keys in the terminal: F12 (or Ctrl+]) and then P PrtSc, S both Shift keys (the driver's hot key), "
    "Enter Shift+Enter, C Ctrl+Enter, A and up to three digits Alt with them on the keypad, B Ctrl+Break, "
    "X leave; F12 or Ctrl+] twice sends that key. Characters no PC key types go as Alt+keypad digits.\n"
    "Exit code: 0 when every command ran, 1 when a command failed or an output could not be written (the "
    "line number and the reason on standard error), 2 for a bad invocation. SIGINT, SIGTERM and SIGHUP end a "
    "session as a failed command does.";

// Options show their value names as written ("--printout IN PNG"), not
// CLI11's count of values ("IN PNG x 2").
class Formatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_name().empty() ? std::string() : " " + option->get_type_name();
  }
};

struct Parser {
  CLI::App app{kDescription, "dumpo-pc"};
  std::vector<std::string> printout, listing, trace;
  Invocation inv;

  Parser() {
    app.formatter(std::make_shared<Formatter>());
    app.get_formatter()->column_width(34);
    app.set_help_flag("-h,--help", "this text");
    app.add_flag("--version", inv.version, "the program's version");
    app.add_option("--script", inv.script, "the session script (default, or -: standard input)")->type_name("FILE");
    app.add_option("--drive", inv.drive,
                   "host folder used as drive C:; the programs are put into it where missing, nothing else "
                   "there changes (default: a fresh drive in OUT/drive-c); one session at a time may use a drive")
        ->type_name("DIR");
    app.add_option("--out", inv.out,
                   "folder for the files a session writes: printer output, pictures (default: .)")
        ->type_name("DIR");
    app.add_option("--transcript", inv.transcript, "write the transcript there (default, or -: standard output)")
        ->type_name("FILE");
    app.add_option("--pc-time-limit", inv.pcTimeLimit,
                   "how much PC time one command may take before the session ends: the PC did not come back "
                   "(default 10m)")
        ->type_name("TIME");
    app.add_option("--time-limit", inv.timeLimit, "the same in the host's time (default 5m; none: no bound)")
        ->type_name("TIME");
    app.add_option("--trace", trace,
                   "write a trace of what the PC does to FILE from power-on, one line per event in virtual "
                   "time; CATEGORIES: int (interrupt calls), port (in and out), vector (vector changes), dos "
                   "(DOS calls and their results), any of them separated by commas, or all; the script "
                   "command trace on|off CATEGORIES writes there too")
        ->expected(2)
        ->type_name("CATEGORIES FILE");
    app.add_flag("--demo", inv.demo, "run the built-in demo session; its outputs go to demo-out/ unless --out");
    app.add_flag("--window", inv.window,
                 "a session at the keyboard in a window: the script's lines run first (default: a CGA and a "
                 "printer on LPT1 writing OUT/lpt1.prn), then COMMAND.COM runs AUTOEXEC.BAT and reads what is "
                 "typed at its prompt; EXIT or closing the window ends it (host keys below)");
    app.add_flag("--terminal", inv.terminal,
                 "the same session at the keyboard, drawn in this terminal (ncurses): text as characters, "
                 "graphics in half blocks, a status line; EXIT or the host key F12 X ends it (host keys below)");
    app.add_flag("--mute", inv.mute,
                 "the window's PC speaker stays silent (without it, it plays on the host's sound device)");
    app.add_option("--printout", printout,
                   "draw the pages a dot-matrix printer makes of the bytes in PRINTER-FILE: OUT.pdf one PDF, else "
                   "PNG pictures (OUT.png for one page, OUT-1.png, OUT-2.png... for more; - for all pages in one "
                   "PNG on standard output), at most 20 pages unless --max-pages N")
        ->expected(2)
        ->type_name("PRINTER-FILE OUT");
    app.add_option("--pins", inv.pins, "the printer's head for --printout: 24 (default) or 9")->type_name("24|9");
    app.add_option("--max-pages", inv.maxPages, "the most pages --printout draws (default 20)")->type_name("N");
    app.add_option("--paper", inv.paper,
                   "the paper of --printout: fanfold (240 mm continuous form, 12-inch pages; default), a4 or letter")
        ->type_name("P");
    app.add_option("--dpi", inv.dpi, "the resolution of --printout's pictures: 90, 180 (default), 360 or 720")
        ->type_name("N");
    app.add_option("--printout-listing", listing,
                   "write the printer file's commands as text (LISTING, or - for standard output): one command "
                   "or text run a line, bit images as their header and a crc32 of their columns")
        ->expected(2)
        ->type_name("PRINTER-FILE LISTING");
    app.footer(kFooter);
  }
};

// What each option's value is, for the message that says it is missing.
struct ValueName {
  std::string_view option;
  const char* what;
};
constexpr ValueName kValueNames[] = {
    {"--script", "a file"},
    {"--drive", "a folder"},
    {"--out", "a folder"},
    {"--transcript", "a file"},
    {"--pins", "24 or 9"},
    {"--max-pages", "a number of pages"},
    {"--paper", "fanfold, a4 or letter"},
    {"--dpi", "90, 180, 360 or 720"},
    {"--pc-time-limit", "a time"},
    {"--time-limit", "a time"},
    {"--printout", "a printer file and a picture file"},
    {"--printout-listing", "a printer file and a listing file"},
    {"--trace", "categories and a file"},
};

[[noreturn]] void valueMissing(std::string_view option) {
  for (const ValueName& v : kValueNames) {
    if (v.option == option) throw BadInvocation(std::string(option) + " needs " + v.what);
  }
  throw BadInvocation(std::string(option) + " needs a value");
}

// "--out=" gives no value at all: said as for a missing one.
void refuseEmptyInlineValues(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.back() == '=') valueMissing(arg.substr(0, arg.size() - 1));
  }
}

// A pair of values, when the option was given.
void takePair(const std::vector<std::string>& values, std::optional<std::string>& first,
              std::optional<std::string>& second) {
  if (values.size() != 2) return;
  first = values[0];
  second = values[1];
}

}  // namespace

Invocation parseInvocation(int argc, char** argv) {
  refuseEmptyInlineValues(argc, argv);
  Parser p;
  try {
    p.app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    p.inv.help = true;
    return p.inv;
  } catch (const CLI::ArgumentMismatch& e) {
    // "--trace: At least 2 required but received 1": said in our words.
    std::string what = e.what();
    valueMissing(what.substr(0, what.find(':')));
  } catch (const CLI::ParseError& e) {
    throw BadInvocation(e.what());
  }
  takePair(p.printout, p.inv.printoutIn, p.inv.printoutOut);
  takePair(p.listing, p.inv.listingIn, p.inv.listingOut);
  takePair(p.trace, p.inv.traceCategories, p.inv.traceFile);
  return p.inv;
}

std::string helpText() { return Parser().app.help(); }

std::string versionText() { return std::string("dumpo-pc ") + DUMPO_VERSION + "\n"; }

}  // namespace host
