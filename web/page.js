// The page's side of dumpo-pc in a browser (GPL-2.0-or-later): emcc puts
// it after its own loader in dumpo-pc.js. It paces the PC to the wall
// clock, draws the display into the canvas, sends the keyboard's keys by
// their position (KeyboardEvent.code as HID usages) and offers
// window.dumpoPc to scripts that embed or test the page.
(function () {
  // The same file is loaded by the PC's Web Worker, which has no page.
  if (typeof document === 'undefined' || ENVIRONMENT_IS_PTHREAD) return;

  // KeyboardEvent.code to the USB HID usage (keyboard page) of the key.
  const kHidUsage = (() => {
    const usage = {};
    'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split('').forEach((l, i) => { usage['Key' + l] = 0x04 + i; });
    '1234567890'.split('').forEach((d, i) => { usage['Digit' + d] = 0x1E + i; });
    const runs = [
      [0x28, ['Enter', 'Escape', 'Backspace', 'Tab', 'Space', 'Minus', 'Equal', 'BracketLeft', 'BracketRight',
              'Backslash']],
      [0x33, ['Semicolon', 'Quote', 'Backquote', 'Comma', 'Period', 'Slash', 'CapsLock']],
      [0x3A, ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12']],
      [0x46, ['PrintScreen', 'ScrollLock', 'Pause', 'Insert', 'Home', 'PageUp', 'Delete', 'End', 'PageDown',
              'ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp']],
      [0x53, ['NumLock', 'NumpadDivide', 'NumpadMultiply', 'NumpadSubtract', 'NumpadAdd', 'NumpadEnter']],
      [0x59, ['Numpad1', 'Numpad2', 'Numpad3', 'Numpad4', 'Numpad5', 'Numpad6', 'Numpad7', 'Numpad8', 'Numpad9',
              'Numpad0', 'NumpadDecimal']],
      [0x64, ['IntlBackslash']],
      [0xE0, ['ControlLeft', 'ShiftLeft', 'AltLeft', 'MetaLeft', 'ControlRight', 'ShiftRight', 'AltRight',
              'MetaRight']],
    ];
    // (No destructuring here: emcc's JavaScript minifier does not know it.)
    runs.forEach((run) => run[1].forEach((code, i) => { usage[code] = run[0] + i; }));
    return usage;
  })();
  const kUsage = { leftShift: 0xE1, rightShift: 0xE5, leftAlt: 0xE2, printScreen: 0x46, keypad1: 0x59, keypad0: 0x62 };
  // How often a running PC gets its next slice, at most (ms).
  const kLongestSleep = 20;

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  let waiters = [];          // promises of typeText/pressKey, resolved when the PC waits for a key
  let readyResolve;
  const ready = new Promise((resolve) => { readyResolve = resolve; });

  const call = (name, returns, types, args) => Module.ccall(name, returns, types, args);

  function start() {
    const failure = call('dumpo_start', 'string', ['string', 'number'], [$('adapter').value, Number($('pins').value)]);
    if (failure) $('title').textContent = failure;
  }

  function draw() {
    if (!call('dumpo_snapshot', 'number', [], [])) return;
    const width = call('dumpo_screen_width', 'number', [], []);
    const height = call('dumpo_screen_height', 'number', [], []);
    if (width <= 0 || height <= 0) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const at = call('dumpo_screen_pixels', 'number', [], []);
    // The PC's memory is shared with its thread: ImageData wants a copy.
    const pixels = new Uint8ClampedArray(HEAPU8.slice(at, at + width * height * 4).buffer);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    $('title').textContent = call('dumpo_title', 'string', [], []);
  }

  function tick() {
    const sleep = call('dumpo_pace', 'number', [], []);
    draw();
    if (call('dumpo_waits_for_key', 'number', [], [])) {
      if (call('dumpo_reached_prompt', 'number', [], [])) readyResolve();
      const done = waiters;
      waiters = [];
      done.forEach((resolve) => resolve());
    }
    setTimeout(tick, Math.max(0, Math.min(sleep < 0 ? kLongestSleep : sleep, kLongestSleep)));
  }

  function hostKey(usage, pressed, repeat) {
    call('dumpo_host_key', null, ['number', 'number', 'number'], [usage, pressed ? 1 : 0, repeat ? 1 : 0]);
  }
  // A key sequence of the page's buttons: pressed in order, released the
  // other way round.
  function strokes(usages) {
    usages.forEach((u) => hostKey(u, true, false));
    usages.slice().reverse().forEach((u) => hostKey(u, false, false));
  }
  function whenWaiting(failure) {
    if (failure) return Promise.reject(new Error(failure));
    return new Promise((resolve) => waiters.push(resolve));
  }

  function onKey(event, pressed) {
    const usage = kHidUsage[event.code];
    if (usage === undefined) return;
    event.preventDefault();
    hostKey(usage, pressed, event.repeat);
  }
  canvas.addEventListener('keydown', (e) => onKey(e, true));
  canvas.addEventListener('keyup', (e) => onKey(e, false));
  canvas.addEventListener('blur', () => call('dumpo_release_all_keys', null, [], []));
  canvas.addEventListener('mousedown', () => canvas.focus());

  $('prtsc').addEventListener('click', () => { strokes([kUsage.printScreen]); canvas.focus(); });
  $('shifts').addEventListener('click', () => { strokes([kUsage.leftShift, kUsage.rightShift]); canvas.focus(); });
  $('alttype').addEventListener('click', () => {
    const digits = $('altdigits').value.replace(/[^0-9]/g, '').slice(0, 3);
    hostKey(kUsage.leftAlt, true, false);
    for (const d of digits) strokes([d === '0' ? kUsage.keypad0 : kUsage.keypad1 + Number(d) - 1]);
    hostKey(kUsage.leftAlt, false, false);
    canvas.focus();
  });
  $('restart').addEventListener('click', () => { start(); canvas.focus(); });

  function runScript(text) {
    return new Promise((resolve, reject) => {
      // After the page has drawn what it has: the script keeps the page's
      // thread until it ends.
      setTimeout(() => {
        const transcript = call('dumpo_run_script', 'string', ['string'], [String(text)]);
        if (call('dumpo_script_exit_code', 'number', [], []) === 0) {
          resolve(transcript);
        } else {
          const error = new Error(call('dumpo_script_errors', 'string', [], []));
          error.transcript = transcript;
          reject(error);
        }
      }, 0);
    });
  }
  $('runscript').addEventListener('click', () => {
    const out = $('transcript');
    out.textContent = 'running...';
    out.classList.remove('failed');
    runScript($('script').value).then((t) => { out.textContent = t; },
                                      (e) => { out.textContent = e.transcript + e.message; out.classList.add('failed'); });
  });

  window.dumpoPc = {
    ready,
    typeText: (text) => whenWaiting(call('dumpo_type_text', 'string', ['string'], [String(text)])),
    pressKey: (name) => whenWaiting(call('dumpo_press_key', 'string', ['string'], [String(name)])),
    printerBytes(port) {
      const length = call('dumpo_printer_bytes', 'number', ['string'], [String(port)]);
      if (length < 0) throw new Error(call('dumpo_failure', 'string', [], []));
      const at = call('dumpo_printer_data', 'number', [], []);
      return HEAPU8.slice(at, at + length);
    },
    runScript,
  };

  function begin() {
    start();
    tick();
    canvas.focus();
  }
  if (runtimeInitialized) begin(); else Module.onRuntimeInitialized = begin;
})();
