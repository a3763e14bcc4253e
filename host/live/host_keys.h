// Keys as a live front end reports them, independent of any toolkit.
//
// A HostKey is the key's USB HID usage ID on the keyboard page (07h): the
// position of the key, not the character the host's layout gives it. SDL2's
// SDL_Scancode numbers are the same values for every key named here, so an
// SDL front end passes event.key.keysym.scancode through as it is; a
// terminal front end, which sees characters, picks the key of each one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace host::live {

enum class HostKey : uint16_t {
  A = 0x04, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit1 = 0x1E, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Enter = 0x28, Escape, Backspace, Tab, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
  NonUsHash = 0x32, Semicolon, Apostrophe, Grave, Comma, Period, Slash, CapsLock,
  F1 = 0x3A, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PrintScreen = 0x46, ScrollLock, Pause, Insert, Home, PageUp, Delete, End, PageDown,
  Right = 0x4F, Left, Down, Up,
  NumLock = 0x53, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
  Keypad1 = 0x59, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0, KeypadPeriod,
  NonUsBackslash = 0x64,  // the key between left Shift and Z on ISO (German) keyboards
  LeftCtrl = 0xE0, LeftShift, LeftAlt, LeftGui, RightCtrl, RightShift, RightAlt, RightGui,
};

struct KeyEvent {
  HostKey key;
  bool pressed;  // false: released
  // The host's own auto-repeat. Ignored: the PC keyboard repeats by its
  // own typematic timing (KeyTranslator).
  bool repeat = false;
};

// What the PC keyboard sends for a key with no modifier involved (set 1):
// its make codes and break codes, E0-prefixed for the grey keys, right
// Ctrl and Alt, keypad Enter and /; nothing for a key the PC keyboard of
// this BIOS lacks (the GUI keys, Pause without Ctrl).
struct Set1Codes {
  std::vector<uint8_t> make;
  std::vector<uint8_t> brk;
};
std::optional<Set1Codes> set1CodesOf(HostKey key);

}  // namespace host::live
