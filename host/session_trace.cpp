// The trace command: which categories of the PC's trace are on, and the
// file they go to.
#include "host/host_files.h"
#include "host/session.h"
#include "host/session_args.h"
#include "host/session_command.h"
#include "host/trace_file.h"

namespace host {

namespace {

constexpr const char* kDefaultTraceFile = "trace.txt";

}  // namespace

CommandTable Session::traceCommands() {
  return {{"trace", "trace on|off CATEGORIES", CommandKind::Anytime, 2, 2, &Session::traceCommand}};
}

void Session::traceCommand(const Command& c) {
  const std::string& action = c.args[0].text;
  if (action != "on" && action != "off") throw usageError(c);
  std::optional<pc::TraceCategories> categories = pc::parseTraceCategories(c.args[1].text);
  if (!categories) {
    throw ScriptError("trace: \"" + c.args[1].text + "\" is not a list of categories (" +
                      pc::kTraceCategoryWords + ")");
  }
  if (action == "on") {
    startTrace(*categories);
    return;
  }
  traceCategories_ = pc::TraceCategories(traceCategories_ & ~*categories);
  if (pc_) pc_->machine().stopTrace(*categories);
}

// The file is opened at the first start: the --trace file, else trace.txt
// in the output folder. It may not overwrite anything the session reads
// or writes.
void Session::startTrace(pc::TraceCategories categories) {
  if (!trace_) {
    bool given = options_.traceFile.has_value();
    std::filesystem::path file = given ? *options_.traceFile : fileIn(options_.outDir, kDefaultTraceFile);
    std::string name = given ? options_.traceFile->string() : kDefaultTraceFile;
    refuseOverwrite(file, name, false);
    trace_ = std::make_unique<TraceFile>(file, given ? options_.traceName : "the trace " + name);
  }
  traceCategories_ = pc::TraceCategories(traceCategories_ | categories);
  if (pc_) pc_->machine().startTrace(categories, *trace_);
}

// Between commands the PC does not run: what it traced goes out now, and
// a failed write ends the session like any other output's.
void Session::writeTraceOut() {
  if (!trace_) return;
  if (pc_) pc_->machine().flushTrace();
  trace_->flush();
}

}  // namespace host
