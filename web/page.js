// The page's side of dumpo-pc in a browser (GPL-2.0-or-later): emcc puts
// it after its own loader in dumpo-pc.js. It paces the PC to the wall
// clock, draws the display and the printer's page into canvases, sends
// the keyboard's keys by their position (KeyboardEvent.code as HID
// usages), plays the speaker through WebAudio, decodes the pictures it is
// given (the core links no decoder) and offers window.dumpoPc to scripts
// that embed or test the page.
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

  // The largest picture file the core takes (host/png_reader.h).
  const kMostPictureBytes = 4 << 20;
  // Samples the speaker's node plays at a time.
  const kAudioChunk = 1024;

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const paper = $('paper');
  let paperSerial = 0;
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
    paint(canvas, call('dumpo_screen_pixels', 'number', [], []), width, height);
    $('title').textContent = call('dumpo_title', 'string', [], []);
  }

  // The RGBA dots at `at` into `target`, sized to them.
  function paint(target, at, width, height) {
    if (target.width !== width || target.height !== height) {
      target.width = width;
      target.height = height;
    }
    // The PC's memory is shared with its thread: ImageData wants a copy.
    const pixels = new Uint8ClampedArray(HEAPU8.slice(at, at + width * height * 4).buffer);
    target.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  }

  // The core draws the page again only when bytes came, a few times a
  // second at most; the page copies it only when it is new.
  function drawPaper() {
    const serial = call('dumpo_paper', 'number', [], []);
    if (serial === 0 || serial === paperSerial) return;
    paperSerial = serial;
    paint(paper, call('dumpo_paper_pixels', 'number', [], []), call('dumpo_paper_width', 'number', [], []),
          call('dumpo_paper_height', 'number', [], []));
    $('paperbox').classList.add('printed');
  }

  // ---- the speaker: WebAudio once the user has clicked (browsers start no
  // sound before) ----
  const audio = { context: null, chunks: [], queued: 0 };
  function startAudio() {
    if (audio.context) return;
    const rate = call('dumpo_sound_rate', 'number', [], []);
    audio.context = new AudioContext({ sampleRate: rate });
    const node = audio.context.createScriptProcessor(kAudioChunk, 0, 1);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      let i = 0;
      while (i < out.length && audio.chunks.length) {
        const chunk = audio.chunks[0];
        const n = Math.min(out.length - i, chunk.length - chunk.at);
        for (let k = 0; k < n; ++k) out[i + k] = chunk.samples[chunk.at + k] / 32768;
        i += n;
        chunk.at += n;
        audio.queued -= n;
        if (chunk.at === chunk.samples.length) audio.chunks.shift();
      }
      out.fill(0, i);
    };
    node.connect(audio.context.destination);
  }
  document.addEventListener('pointerdown', startAudio, { once: true });
  document.addEventListener('keydown', startAudio, { once: true });
  function takeSound() {
    const n = call('dumpo_take_sound', 'number', ['number'], [audio.queued]);
    if (n <= 0 || !audio.context) return;  // before the first click the sound is let go
    const at = call('dumpo_sound_samples', 'number', [], []) >> 1;
    audio.chunks.push({ samples: HEAP16.slice(at, at + n), at: 0 });
    audio.queued += n;
  }

  function tick() {
    const sleep = call('dumpo_pace', 'number', [], []);
    draw();
    drawPaper();
    takeSound();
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

  // ---- pictures: the browser decodes them, the core keeps the file and
  // its dots ----
  async function givePicture(name, blob) {
    if (blob.size > kMostPictureBytes) throw new Error(`${name}: a picture file holds at most 4 MB`);
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let bitmap;
    try {
      bitmap = await createImageBitmap(blob);
    } catch (e) {
      throw new Error(`${name}: the browser reads no picture in it`);
    }
    const width = bitmap.width;
    const height = bitmap.height;
    if (!call('dumpo_given_room', 'number', ['number', 'number', 'number'], [bytes.length, width, height])) {
      throw new Error(`${name}: a picture of ${width}x${height} is larger than the page takes`);
    }
    const scratch = document.createElement('canvas');
    scratch.width = width;
    scratch.height = height;
    const drawn = scratch.getContext('2d');
    drawn.drawImage(bitmap, 0, 0);
    HEAPU8.set(bytes, call('dumpo_given_file', 'number', [], []));
    HEAPU8.set(drawn.getImageData(0, 0, width, height).data, call('dumpo_given_dots', 'number', [], []));
    return call('dumpo_give_picture', 'string', ['string', 'number', 'number'], [String(name), width, height]);
  }
  function givePictures(files) {
    for (const file of files) {
      givePicture(file.name, file).then((message) => { $('given').textContent = message; },
                                        (e) => { $('given').textContent = e.message; });
    }
    canvas.focus();
  }
  $('picture').addEventListener('change', (e) => givePictures(e.target.files));
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    givePictures(e.dataTransfer.files);
  });

  // ---- the printer's page: a PNG, or the browser's print (to PDF) ----
  $('savepng').addEventListener('click', () => {
    paper.toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'printout.png';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, 'image/png');
  });
  $('printpage').addEventListener('click', () => window.print());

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
    // A picture file for SHOW and for scripts' load-image: a Blob, or its
    // bytes. A Promise of the message ("C:\NAME.PNG, shown in mode 4").
    givePicture: (name, bytes) => givePicture(String(name), bytes instanceof Blob ? bytes : new Blob([bytes])),
    // The printer's page as drawn now (a data: URL of a PNG; "" before a print).
    paperPng: () => (paperSerial ? paper.toDataURL('image/png') : ''),
  };

  function begin() {
    start();
    tick();
    canvas.focus();
  }
  if (runtimeInitialized) begin(); else Module.onRuntimeInitialized = begin;
})();
