// Printers on LPT1-LPT3 (interrupt 17h) and serial devices on COM1-COM2
// (interrupt 14h). A device captures every byte it accepts; with
// `timeoutAfter` N it stops accepting after N bytes, offline it accepts
// none, and a port with nothing attached accepts none either. A refused
// byte costs the BIOS's wait and is reported as a time-out.
#include <algorithm>
#include <array>
#include <map>

#include "platform/bios/bios.h"
#include "platform/bios/bios_data_area.h"
#include "platform/bios/capture_file.h"

namespace pc {

namespace {

constexpr VirtualTime kByteTime = 100 * kMicrosecond;
constexpr VirtualTime kTimeoutWait = kUnitsPerSecond / 2;

// Printer status (AH of interrupt 17h).
constexpr uint8_t kPrinterTimeout = 0x01;
constexpr uint8_t kPrinterError = 0x08;
constexpr uint8_t kPrinterSelected = 0x10;
constexpr uint8_t kPrinterNotBusy = 0x80;
// Serial line status (AH) and modem status (AL) of interrupt 14h.
constexpr uint8_t kLineTimeout = 0x80;
constexpr uint8_t kLineTransmitterEmpty = 0x60;
constexpr uint8_t kModemReady = 0xB0;     // carrier, data set ready, clear to send
constexpr uint8_t kModemNotClear = 0xA0;  // a full device drops clear to send

constexpr size_t kParallelCount = 3;
constexpr size_t kSerialCount = 2;

enum class DeviceState { None, Ready, Full, Offline };

bool samePath(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ea, eb;
  auto ca = std::filesystem::weakly_canonical(a, ea);
  auto cb = std::filesystem::weakly_canonical(b, eb);
  if (ea || eb) return a.lexically_normal() == b.lexically_normal();
  return ca == cb;
}

}  // namespace

struct PrinterPorts::Impl {
  struct Port {
    std::optional<PrinterAttachment> attachment;
    std::shared_ptr<CaptureFile> file;
    uint64_t accepted = 0;
  };

  explicit Impl(Machine& machine) : m(machine) {}

  static size_t indexOf(PortName p) { return size_t(p); }

  DeviceState state(const Port& port) const {
    if (!port.attachment) return DeviceState::None;
    if (port.attachment->offline) return DeviceState::Offline;
    if (port.attachment->timeoutAfter && port.accepted >= *port.attachment->timeoutAfter) return DeviceState::Full;
    return DeviceState::Ready;
  }

  // True when the device took the byte.
  bool send(Port& port, uint8_t byte) {
    m.sti();
    if (state(port) != DeviceState::Ready) {
      m.burn(kTimeoutWait);
      return false;
    }
    port.file->append(byte);
    if (port.accepted == 0 && firstByteHook) firstByteHook(PortName(&port - ports.data()));
    ++port.accepted;
    // The hook is asked only at the count it wants next: most bytes of a
    // print fall between its events.
    if (++total >= byteHookDue && byteHook) byteHookDue = byteHook(total);
    m.burn(kByteTime);
    return true;
  }

  // Bytes the device takes before it is full or its first byte's hook
  // or the byte hook has to be told: the calls a run may make for it.
  uint64_t quietBytes(const Port& port) const {
    if (state(port) != DeviceState::Ready || port.accepted == 0) return 0;
    uint64_t room = ~uint64_t(0);
    if (port.attachment->timeoutAfter) room = *port.attachment->timeoutAfter - port.accepted;
    if (byteHook) room = std::min(room, byteHookDue > total + 1 ? byteHookDue - total - 1 : 0);
    return room;
  }

  // Print-character calls in a row, as far as each is accepted with no
  // event on the way: the bytes go to the file, the counts and the time
  // move as that many calls would move them.
  size_t printerRun(Regs& r, const uint8_t* bytes, size_t count, QuietRun quiet) {
    if (r.ah() != 0x00 || !present(bda::kParallelPortTable.offset, r.dx, kParallelCount)) return 0;
    Port& port = ports[r.dx];
    uint64_t n = std::min<uint64_t>({count, quietBytes(port), std::min(quiet.room, quiet.tickRoom) / (quiet.callCost + kByteTime)});
    if (n == 0) return 0;
    port.file->append(bytes, size_t(n));
    port.accepted += n;
    total += n;
    m.burn(n * kByteTime);
    r.ax = uint16_t((kPrinterNotBusy | kPrinterSelected) << 8 | bytes[n - 1]);
    return size_t(n);
  }

  void flushAll() {
    for (auto& p : ports) {
      if (p.file) p.file->flush();
    }
  }

  // A port the BIOS data area does not list is not there at all.
  bool present(uint16_t table, uint16_t number, size_t count) const {
    return number < count && bda::Area(m).word(uint16_t(table + 2 * number)) != 0;
  }

  static uint8_t printerStatus(DeviceState s) {
    switch (s) {
      case DeviceState::Ready:
        return kPrinterNotBusy | kPrinterSelected;
      case DeviceState::Full:
        return kPrinterSelected;  // busy
      default:
        return kPrinterError;  // not selected
    }
  }

  void printerService(Regs& r) {
    if (!present(bda::kParallelPortTable.offset, r.dx, kParallelCount)) {
      r.setAh(kPrinterTimeout | kPrinterError);
      return;
    }
    Port& port = ports[r.dx];
    switch (r.ah()) {
      case 0x00:
        r.setAh(send(port, r.al()) ? uint8_t(kPrinterNotBusy | kPrinterSelected)
                                   : uint8_t(printerStatus(state(port)) | kPrinterTimeout));
        break;
      case 0x01:
      case 0x02:
        r.setAh(printerStatus(state(port)));
        break;
      default:
        break;
    }
  }

  static uint8_t modemStatus(DeviceState s) {
    switch (s) {
      case DeviceState::Ready:
        return kModemReady;
      case DeviceState::Full:
        return kModemNotClear;
      default:
        return 0;
    }
  }

  void serialService(Regs& r) {
    if (!present(bda::kSerialPortTable.offset, r.dx, kSerialCount)) {
      r.setAh(kLineTimeout);
      return;
    }
    Port& port = ports[kParallelCount + r.dx];
    switch (r.ah()) {
      case 0x00:
      case 0x03:
        r.setAh(kLineTransmitterEmpty);
        r.setAl(modemStatus(state(port)));
        break;
      case 0x01:
        r.setAh(send(port, r.al()) ? kLineTransmitterEmpty : uint8_t(kLineTransmitterEmpty | kLineTimeout));
        break;
      case 0x02:
        // Nothing ever arrives from a printer: the wait runs out.
        m.sti();
        m.burn(kTimeoutWait);
        r.setAh(kLineTimeout);
        break;
      default:
        break;
    }
  }

  Machine& m;
  std::array<Port, kParallelCount + kSerialCount> ports;
  uint64_t total = 0;  // accepted over all ports
  std::function<uint64_t(uint64_t)> byteHook;
  uint64_t byteHookDue = 1;
  std::function<void(PortName)> firstByteHook;
};

PrinterPorts::PrinterPorts(Machine& machine) : impl_(std::make_unique<Impl>(machine)) {}
PrinterPorts::~PrinterPorts() = default;

void PrinterPorts::attach(const PrinterAttachment& attachment) {
  Impl::Port& port = impl_->ports[Impl::indexOf(attachment.port)];
  port.attachment = attachment;
  // Two devices writing one file share it, so their bytes stay in order.
  for (const auto& other : impl_->ports) {
    if (&other != &port && other.file && samePath(other.file->path(), attachment.file)) port.file = other.file;
  }
  if (!port.file) port.file = std::make_shared<CaptureFile>(attachment.file, attachment.append);
}

void PrinterPorts::powerOn() {
  for (auto& p : impl_->ports) {
    if (p.file) p.file->open();
  }
  Machine& m = impl_->m;
  Impl* impl = impl_.get();
  m.setVector(0x17, m.registerRomRoutine(nativeRoutine<&Impl::printerService, &Impl::printerRun>(impl)));
  m.setVector(0x14, m.registerRomRoutine(nativeRoutine<&Impl::serialService>(impl)));
}

uint64_t PrinterPorts::bytesAccepted(PortName port) const {
  impl_->flushAll();
  return impl_->ports[Impl::indexOf(port)].accepted;
}

void PrinterPorts::flush() { impl_->flushAll(); }

uint64_t PrinterPorts::totalBytesAccepted() const {
  impl_->flushAll();
  return impl_->total;
}

void PrinterPorts::setByteHook(std::function<uint64_t(uint64_t total)> hook) {
  impl_->byteHook = std::move(hook);
  impl_->byteHookDue = impl_->total + 1;
}

void PrinterPorts::callByteHookAt(uint64_t total) { impl_->byteHookDue = std::min(impl_->byteHookDue, total); }

void PrinterPorts::setFirstByteHook(std::function<void(PortName port)> hook) {
  impl_->firstByteHook = std::move(hook);
}

}  // namespace pc
