#include <system_error>

#include "host/cli_commands.h"
#include "host/default_drive.h"
#include "host/message_text.h"
#include "host/live/live_plan.h"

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
    plan.scriptText = readInvocationInput(*inv.script, kMaxScriptBytes, "script");
    options.scriptDir = std::filesystem::absolute(*inv.script).parent_path();
    options.scriptFile = std::filesystem::absolute(*inv.script);
    options.scriptName = *inv.script;
  } else {
    plan.scriptText = kDefaultLiveScript;
    options.scriptDir = std::filesystem::current_path();
    options.scriptName = "(" + frontEnd.substr(2) + " set-up)";
  }
  options.outDir = folderArgument(inv.out.value_or("."), "--out");
  if (inv.drive) options.driveDir = folderArgument(*inv.drive, "--drive");
  if (inv.transcript && !isStandardStream(*inv.transcript)) {
    options.transcriptFile = std::filesystem::absolute(*inv.transcript);
    options.transcriptName = "the transcript " + *inv.transcript;
  } else {
    options.transcriptName = "the transcript (standard output)";
  }
  try {
    plan.lock.emplace(options.driveDir ? *options.driveDir : defaultDriveFolder(options.outDir));
  } catch (const std::exception& e) {
    throw BadInvocation(e.what());
  }
  return plan;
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
