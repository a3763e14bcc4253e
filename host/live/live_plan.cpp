#include "host/live/live_plan.h"

#include <cerrno>

#include "host/cli_commands.h"
#include "host/host_files.h"
#include "host/message_text.h"

namespace host::live {

namespace {

void refuseBatchOptions(const Invocation& inv, const std::string& frontEnd) {
  struct Refused {
    bool given;
    const char* option;
  } refused[] = {
      {inv.demo, "--demo"},
      {inv.printoutIn.has_value(), "--printout"},
      {inv.pins.has_value(), "--pins"},
      {inv.maxPages.has_value(), "--max-pages"},
      {inv.traceCategories.has_value(), "--trace"},
      {inv.pcTimeLimit.has_value(), "--pc-time-limit"},
      {inv.timeLimit.has_value(), "--time-limit"},
  };
  for (const Refused& r : refused) {
    if (r.given) {
      throw BadInvocation(std::string(r.option) + " is not for " + frontEnd +
                          ", which takes --script, --drive, --out, --transcript and --mute");
    }
  }
  if (inv.script && isStandardStream(*inv.script)) {
    throw BadInvocation(frontEnd + " reads its script from a file, not from standard input");
  }
}

}  // namespace

LivePlan planLive(const Invocation& inv, const std::string& frontEnd) {
  refuseBatchOptions(inv, frontEnd);
  LivePlan plan;
  SessionOptions& options = plan.options;
  if (inv.script) {
    plan.scriptText = readScriptFile(*inv.script, options);
  } else {
    plan.scriptText = kDefaultLiveScript;
    options.scriptDir = std::filesystem::current_path();
    options.scriptName = "(" + frontEnd.substr(2) + " set-up)";
  }
  outputOptions(inv, options);
  plan.lock = lockSessionDrive(options);
  return plan;
}

std::ostream& openTranscript(const LivePlan& plan, std::ofstream& file, std::ostream& standardOutput) {
  const SessionOptions& options = plan.options;
  if (!options.transcriptFile) return standardOutput;
  errno = 0;
  file.open(*options.transcriptFile, std::ios::binary | std::ios::trunc);
  if (!file) throw BadInvocation("cannot write " + options.transcriptName + ": " + systemReason());
  return file;
}

std::optional<std::vector<Command>> liveCommands(const LivePlan& plan, std::ostream& errors) {
  ParseResult parsed = parseScriptChecked(plan.scriptText);
  if (parsed.error) {
    errors << Session::messagePlace(plan.options.scriptName, parsed.error->line)
           << printableMessage(parsed.error->reason) << "\n";
    return std::nullopt;
  }
  return std::move(parsed.commands);
}

}  // namespace host::live
