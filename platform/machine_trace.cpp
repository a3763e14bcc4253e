// The machine's side of the trace: the lines for interrupt calls and port
// accesses, and the watch on the vector table. Kept apart from
// machine.cpp so that the hot paths there only test whether a trace runs.
#include "platform/machine_trace.h"

namespace pc {

void Machine::startTrace(TraceCategories categories, TraceSink& sink) {
  trace_.start(categories, sink);
  refreshWindowDue();
  if (!trace_.on(TraceCategory::Vector)) return;
  if (!vectorWatch_) vectorWatch_ = std::make_unique<VectorWatch>(*this);
  memoryMap_[0] = vectorWatch_.get();
}

void Machine::stopTrace(TraceCategories categories) {
  flushTrace();
  trace_.stop(categories);
  refreshWindowDue();
  if (!trace_.on(TraceCategory::Vector)) memoryMap_[0] = nullptr;
}

void Machine::flushTrace() {
  if (vectorWatch_) vectorWatch_->flush();
}

void Machine::traceLine(TraceCategory category, std::string_view text) {
  if (trace_.on(category)) emitTrace(category, text);
}

void Machine::emitTrace(TraceCategory category, std::string_view text) {
  flushTrace();  // a vector write before this line comes first
  trace_.write(now_, category, text);
}

std::string Machine::callerText() const {
  if (running_.depth != depth_) return "?";  // entered before the trace began
  return running_.host ? "host" : farText(running_.at);
}

void Machine::traceCall(FarPtr target, const Regs& regs, CallKind kind, int number) {
  std::string text;
  switch (kind) {
    case CallKind::Software:
      text = hex2(unsigned(number)) + "h AX=" + hex4(regs.ax);
      break;
    case CallKind::Hardware:
      text = hex2(unsigned(number)) + "h hardware IRQ " + std::to_string(number - 8);
      break;
    case CallKind::Chain:
      text = "call AX=" + hex4(regs.ax);
      break;
  }
  emitTrace(TraceCategory::Int, text + " from " + callerText() + " to " + farText(target));
}

uint8_t Machine::tracedIn(uint16_t port) {
  advance(kPortAccessCost);
  interruptWindow();
  const PortHandler& h = portMap_[port];
  uint8_t value = h.in(h.device, port);
  tracePort("in ", port, value);
  return value;
}

void Machine::tracedOut(uint16_t port, uint8_t value) {
  advance(kPortAccessCost);
  interruptWindow();
  tracePort("out", port, value);
  const PortHandler& h = portMap_[port];
  h.out(h.device, port, value);
}

void Machine::tracePort(const char* direction, uint16_t port, uint8_t value) {
  if (trace_.on(TraceCategory::Port)) {
    emitTrace(TraceCategory::Port, std::string(direction) + " " + hex4(port) + " " + hex2(value));
  }
}

}  // namespace pc
