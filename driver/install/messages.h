// Every text the installation part writes (code page 437), and how it
// writes them: errors to standard error with the bell and exit code 2,
// reports to standard output.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/guest/dos_client.h"

namespace dumpo {

enum class Error : uint8_t {
  EmptyOption,
  InvalidOption,
  SecondPort,
  NoMda,
  NoHgc,
  NoCga,
  NoEga,
  InvalidAdapters,
  NoAdapter,
  EgaConflict,
  NoPort,
  AlreadyResident,
  NotResident,
  CannotRemove,
};

enum class Report : uint8_t {
  Mda,
  Hercules,
  Cga,
  EgaMono,
  Ega64,
  Ega16,
  Lpt1,
  Lpt2,
  Lpt3,
  Com1,
  Com2,
  PaletteInstalled,
  PaletteRemoved,
  FontInstalled,
  FontRemoved,
  Removed,
};

std::string_view errorText(Error e);
std::string_view reportText(Report r);

inline constexpr std::string_view kBanner = "QUARN Dumpo PrintScreen Utility, Version 1.10";
inline constexpr std::string_view kProductionNote =
    "QUARN Dumpo PrintScreen Utility, Version 1.10 (P) produziert am 23.12.2026";
inline constexpr std::string_view kAskInstall = "Soll die PrintScreen Utility resident geladen werden (J/N) ? ";
inline constexpr std::string_view kAskRemove = "Soll die PrintScreen Utility aus dem Speicher entfernt werden (J/N) ? ";

[[noreturn]] void fail(const pc::guest::DosClient& dos, Error e);
void report(const pc::guest::DosClient& dos, Report r);
void writeLine(const pc::guest::DosClient& dos, uint16_t handle, std::string_view text);

inline constexpr uint16_t kStdout = 1;
inline constexpr uint16_t kStderr = 2;
inline constexpr uint8_t kExitError = 2;

}  // namespace dumpo
