// The printer channel: the current byte sender (kept as the code offset
// of one of the senders behind ResidentVars) and the string sender.
#include "driver/printer/channel.h"

#include <iterator>

#include "driver/core/job_status.h"

namespace dumpo {

namespace {

constexpr uint8_t kPrinterService = 0x17;
constexpr uint8_t kSerialService = 0x14;
constexpr uint8_t kPrinterTimeOut = 0x01;  // printer status bit 0
constexpr uint8_t kSerialTimeOut = 0x80;   // line status bit 7

// Sender of each `port` value; 0 (no port) has none.
constexpr uint16_t kSenderOfPort[] = {sender::kNull,      sender::kParallel0, sender::kParallel1,
                                      sender::kParallel2, sender::kSerial0,   sender::kSerial1};

struct SenderCall {
  uint16_t sender;
  uint8_t service;
  uint8_t function;
  uint8_t unit;
  uint8_t timeOutBits;
};

constexpr SenderCall kSenderCalls[] = {
    {sender::kParallel0, kPrinterService, 0x00, 0, kPrinterTimeOut},
    {sender::kParallel1, kPrinterService, 0x00, 1, kPrinterTimeOut},
    {sender::kParallel2, kPrinterService, 0x00, 2, kPrinterTimeOut},
    {sender::kSerial0, kSerialService, 0x01, 0, kSerialTimeOut},
    {sender::kSerial1, kSerialService, 0x01, 1, kSerialTimeOut},
};

// The senders stand 8 bytes apart from the null sender on; nullptr for
// the null sender and any word that is no sender.
const SenderCall* senderCall(uint16_t sender) {
  size_t index = size_t(uint16_t(sender - sender::kParallel0) / 8);
  if (index >= std::size(kSenderCalls) || kSenderCalls[index].sender != sender) return nullptr;
  return &kSenderCalls[index];
}

}  // namespace

void selectSender(const DriverContext& ctx) {
  uint8_t port = ctx.get(dv::port);
  uint16_t s = port < std::size(kSenderOfPort) ? kSenderOfPort[port] : sender::kNull;
  ctx.set(dv::currentSender, s);
}

namespace {

// The sender's interrupt from the driver's own stack, as every BIOS call
// it makes; AL is the byte.
pc::Regs senderRegs(const DriverContext& ctx, const SenderCall& call, uint8_t byte) {
  pc::Regs r = ctx.ownStack();
  r.ax = uint16_t(call.function << 8 | byte);
  r.dx = call.unit;
  return r;
}

// After a time-out everything else this job sends goes into nothing.
void endOnTimeOut(const DriverContext& ctx, const SenderCall& call, const pc::Regs& r) {
  if (r.ah() & call.timeOutBits) {
    setJobStatus(ctx, JobStatus::PrinterTimedOut);
    ctx.currentSender.set(sender::kNull);
  }
}

// The interrupt once for each byte; a time-out ends them.
void callSender(const DriverContext& ctx, const uint8_t* bytes, size_t count) {
  const SenderCall* call = senderCall(ctx.currentSender.get());
  if (!call || count == 0) return;
  pc::Regs r = senderRegs(ctx, *call, 0);
  ctx.m.intrEach(call->service, r, bytes, count, call->timeOutBits);
  endOnTimeOut(ctx, *call, r);
}

}  // namespace

void sendByteNow(const DriverContext& ctx, uint8_t b) {
  const SenderCall* call = senderCall(ctx.currentSender.get());
  if (!call) return;
  pc::Regs r = senderRegs(ctx, *call, b);
  ctx.m.intr(call->service, r);
  endOnTimeOut(ctx, *call, r);
}

void sendEach(const DriverContext& ctx, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) sendByteNow(ctx, bytes[i]);
}

PrinterRun::PrinterRun(const DriverContext& ctx, size_t expected) : ctx_(ctx), bytes_(expected) {
  ctx_.heldBytes = &bytes_;
}

PrinterRun::~PrinterRun() { ctx_.heldBytes = nullptr; }

void PrinterRun::send() {
  ctx_.heldBytes = nullptr;
  callSender(ctx_, bytes_.data(), bytes_.size());
  bytes_.clear();
  ctx_.heldBytes = &bytes_;
}

void sendString(const DriverContext& ctx, const char* s) {
  for (const char* p = s; *p != '\0'; ++p) {
    uint8_t c = uint8_t(*p);
    if (c != '\\') {
      sendByte(ctx, c);
      continue;
    }
    uint8_t next = uint8_t(*++p);
    if (next == '\0') return;
    sendByte(ctx, (next >= '0' && next <= '9') ? uint8_t(next - '0') : next);
  }
}

}  // namespace dumpo
