// The page around the editor: the canvas, the bar, the keys and the pointer
// queued for the program, drive C: kept in IndexedDB, fonts in and out.
//
// The program (znakopis.js, loaded after this file) calls Module.znakopis:
// it takes the queued input, waits for more (a promise, so the browser runs
// meanwhile), draws its frames, plays tones, writes its files through to
// IndexedDB and asks what to run next. Everything the user does reaches the
// program through the queue; the bar's controls never keep the keyboard.
"use strict";

(() => {
  const kWidth = 720;
  const kHeight = 400;
  const kDriveFolder = "/c";
  const kLastFontKey = "znakopis.lastFont";

  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const context = canvas.getContext("2d", { alpha: false, desynchronized: true });
  const picture = context.createImageData(kWidth, kHeight);
  const statusLine = document.getElementById("status");

  // --- the input queue ----------------------------------------------------
  const queue = [];
  let wake = null;
  function push(item) {
    queue.push(item);
    if (wake) wake();
  }

  let scale = 1;
  // The largest whole factor that fits, centred, at whole device pixels: a
  // picture that starts half a pixel off is blurred or uneven.
  function fitPicture() {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const width = box.width * ratio;
    const height = box.height * ratio;
    scale = Math.max(1, Math.floor(Math.min(width / kWidth, height / kHeight)));
    canvas.style.width = `${(kWidth * scale) / ratio}px`;
    canvas.style.height = `${(kHeight * scale) / ratio}px`;
    const offset = (start, room, size) =>
      (Math.round(start * ratio + (room - size) / 2) - start * ratio) / ratio;
    canvas.style.left = `${offset(box.left, width, kWidth * scale)}px`;
    canvas.style.top = `${offset(box.top, height, kHeight * scale)}px`;
  }
  window.addEventListener("resize", fitPicture);
  fitPicture();

  // --- keys ---------------------------------------------------------------
  // Keys the editor has no use for stay the browser's: reload, full screen,
  // the developer tools.
  const browserKeys = new Set(["F5", "F11", "F12"]);
  window.addEventListener("keydown", (event) => {
    if (event.target && event.target.tagName === "INPUT") return;
    if (browserKeys.has(event.code) || event.metaKey) return;
    event.preventDefault();
    startAudio();
    if (keyPressedAt === null) keyPressedAt = event.timeStamp;
    const characters = [...event.key];
    push({
      kind: 1,
      code: event.code,
      text: characters.length === 1 ? event.key : "",
      shift: event.shiftKey,
      ctrl: event.ctrlKey,
      leftAlt: event.altKey && event.code !== "AltRight" && !event.getModifierState("AltGraph"),
      numLock: event.getModifierState("NumLock"),
    });
  }, true);

  // --- the pointer --------------------------------------------------------
  function pointerItem(kind, event) {
    const rect = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    return {
      kind,
      x: Math.floor((event.clientX - rect.left) * ratio),
      y: Math.floor((event.clientY - rect.top) * ratio),
      scale,
      button: event.button,
    };
  }
  canvas.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    canvas.focus();
    startAudio();
    canvas.setPointerCapture(event.pointerId);
    push(pointerItem(3, event));
  });
  window.addEventListener("pointermove", (event) => push(pointerItem(2, event)));
  window.addEventListener("pointerup", (event) => push(pointerItem(4, event)));
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  canvas.addEventListener("wheel", (event) => {
    event.preventDefault();
    if (event.deltaY === 0) return;
    const item = pointerItem(5, event);
    item.steps = event.deltaY > 0 ? 1 : -1;
    push(item);
  }, { passive: false });

  // The bar's controls act on a click but never take the keyboard.
  for (const control of document.querySelectorAll("#bar button")) {
    control.addEventListener("mousedown", (event) => event.preventDefault());
  }

  // --- the tone -----------------------------------------------------------
  // The audio runs only while a tone sounds: a running audio context keeps
  // the browser's audio threads at work in silence too (about 1 % of a core).
  let audio = null;
  let toneEnd = 0;
  let tonesSounding = 0;
  const tonesPlayed = [];  // what the page's tests read
  let tonesHeard = 0;
  // Made on the user's input, as browsers let a page start its audio only
  // then; it may run again later without it.
  function startAudio() {
    if (audio || !window.AudioContext) return;
    audio = new AudioContext();
    audio.suspend();
  }
  function playTone(hertz, milliseconds) {
    if (!audio || hertz <= 0 || milliseconds <= 0) return;
    const start = Math.max(audio.currentTime, toneEnd);
    // A queue of more than half a second takes no more, as the window's.
    if (start - audio.currentTime > 0.5) return;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = hertz;
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(audio.destination);
    toneEnd = start + milliseconds / 1000;
    oscillator.onended = () => {
      ++tonesHeard;
      if (--tonesSounding === 0) audio.suspend();
    };
    if (tonesSounding++ === 0) audio.resume();
    oscillator.start(start);
    oscillator.stop(toneEnd);
    tonesPlayed.push([hertz, milliseconds]);
  }

  // --- drive C: in IndexedDB ----------------------------------------------
  // Every change of a path under drive C: is noted; the program's next wait
  // writes those paths, and only those, through to IndexedDB. Writing the
  // whole folder instead (IDBFS's own syncfs) would delete there what
  // another tab has added since this one loaded.
  const changedPaths = new Set();
  function noteChange(path) {
    if (typeof path !== "string") path = FS.getPath(path);  // a node
    if (path.startsWith(`${kDriveFolder}/`)) changedPaths.add(path);
  }
  function trackChanges() {
    const byPath = { rename: [0, 1], unlink: [0], mkdir: [0], rmdir: [0], truncate: [0],
                     mknod: [0], symlink: [1], utime: [0], chmod: [0] };
    for (const [name, positions] of Object.entries(byPath)) {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        for (const at of positions) noteChange(args[at]);
        return result;
      };
    }
    const write = FS.write;
    FS.write = function (stream, ...rest) {
      const written = write.call(this, stream, ...rest);
      noteChange(stream.path || stream.node);
      return written;
    };
  }
  function loadFiles() {
    return new Promise((resolve) => {
      FS.syncfs(true, (error) => {
        if (error) showStatus(`The browser's storage cannot be read: ${error}`);
        resolve();
      });
    });
  }
  function storeEntry(store, path) {
    return new Promise((resolve, reject) => {
      const done = (error) => (error ? reject(error) : resolve());
      IDBFS.loadLocalEntry(path, (error, entry) => {
        if (error) IDBFS.removeRemoteEntry(store, path, done);  // gone here: gone there
        else IDBFS.storeRemoteEntry(store, path, entry, done);
      });
    });
  }
  async function writeThroughFiles() {
    if (changedPaths.size === 0) return;
    const paths = [...changedPaths];
    changedPaths.clear();
    try {
      const db = await new Promise((resolve, reject) => {
        IDBFS.getDB(kDriveFolder, (error, opened) => (error ? reject(error) : resolve(opened)));
      });
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      const finished = new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
      });
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      await Promise.all(paths.map((path) => storeEntry(store, path)));
      await finished;
      for (const path of paths) await writeBackToDisk(path);
    } catch (error) {
      for (const path of paths) changedPaths.add(path);  // tried again at the next wait
      showStatus(`The browser's storage failed: ${error}`);
    }
  }

  // --- locks: one editor a font, across tabs --------------------------------
  // The program locks the font it edits (flock on Linux); here the lock is a
  // Web Lock named after the file, held until the descriptor closes, and
  // dropped by the browser with the page.
  const locksByDescriptor = new Map();
  function lockName(path) {
    return `znakopis ${path}`;
  }
  function lockFile(fd) {
    const stream = FS.getStream(fd);
    if (!stream || !navigator.locks) return Promise.resolve(0);
    return new Promise((answer) => {
      navigator.locks.request(lockName(stream.path), { ifAvailable: true }, (lock) => {
        if (!lock) {
          answer(1);
          return undefined;
        }
        answer(0);
        return new Promise((release) => locksByDescriptor.set(fd, release));
      });
    });
  }
  function trackLocks() {
    const close = FS.close;
    FS.close = function (stream) {
      const release = locksByDescriptor.get(stream.fd);
      locksByDescriptor.delete(stream.fd);
      const result = close.call(this, stream);
      if (release) release();
      return result;
    };
  }
  // Whether another tab edits the file now (its lock is held elsewhere).
  async function editedElsewhere(path) {
    if (!navigator.locks) return false;
    return navigator.locks.request(lockName(path), { ifAvailable: true }, (lock) => !lock);
  }

  // --- the runs of the program -------------------------------------------
  let running = false;
  let startRun = null;   // resolves the program's wait for its next run
  let nextWords = null;  // the words of the next run, once it is wanted
  // The run ends, or ended, because the page was hidden: it starts again
  // when the page is shown (not after the user ended it).
  let endedByHiding = false;

  function runNext(words) {
    nextWords = words;
    if (running) {
      push({ kind: 6 });  // the run ends as a termination does, storing the glyph
    } else if (startRun) {
      const start = startRun;
      startRun = null;
      start();
    }
  }
  // The font edited last: this tab's own across its reloads, else the one
  // any tab edited last.
  function lastFont() {
    const name = sessionStorage.getItem(kLastFontKey) || localStorage.getItem(kLastFontKey);
    if (!name) return null;
    try {
      FS.stat(`${kDriveFolder}/${name}`);
      return name;
    } catch (error) {
      return null;
    }
  }
  async function nextRunWords() {
    if (nextWords === null) await new Promise((resolve) => { startRun = resolve; });
    const words = nextWords;
    nextWords = null;
    wordsOfRun = words;
    queue.length = 0;
    running = true;
    return words;
  }
  function programEnded(status) {
    running = false;
    if (runEnded) {
      const ended = runEnded;
      runEnded = null;
      ended();
      return;
    }
    if (endedByHiding) {
      // Shown again already while the run was ending: it starts again now.
      if (document.visibilityState !== "hidden") {
        endedByHiding = false;
        runNext(wordsOfRun);
      }
      return;
    }
    if (status === 0) showStatus("The editor ended. Open or drop a font to go on.");
  }
  function showStatus(text) {
    statusLine.textContent = text;
  }

  // Hidden or closed, the page ends the run as SIGTERM ends it on Linux; shown
  // again, it starts the editor again on the same font.
  let wordsOfRun = [];
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") {
      if (running) {
        endedByHiding = true;
        push({ kind: 6 });
      }
    } else if (endedByHiding && !running) {
      endedByHiding = false;
      runNext(wordsOfRun);
    }
  });
  window.addEventListener("pagehide", () => {
    if (running) push({ kind: 6 });
  });

  // --- fonts in and out ---------------------------------------------------
  // Calls a function of the program on texts; gives the text it answers.
  // Called directly, not through ccall, which takes any call made while the
  // program waits (ASYNCIFY) for one that waits itself.
  function callProgram(exported, ...texts) {
    const pointers = texts.map((text) => allocateUTF8(text));
    const answer = exported(...pointers);
    for (const pointer of pointers) Module._free(pointer);
    const text = UTF8ToString(answer);
    Module._free(answer);
    return text;
  }
  // Where on drive C: the font the user's file became goes: the program
  // names it as the editor names a file brought onto a DOS drive (an alias
  // where another font holds that name), so that the page and the editor
  // can never disagree. Null when no name is left.
  function fontPath(fileName, converted) {
    return callProgram(Module._znakopis_font_name, fileName, converted) || null;
  }
  // The converter (znakopis-convert's own code in the program): gives its
  // report, empty when it succeeded.
  function convert(input, output) {
    const text = callProgram(Module._znakopis_convert, input, output);
    const status = Number(text.slice(0, text.indexOf("\n")));
    const report = text.slice(text.indexOf("\n") + 1).trim();
    // The files of the user's disk are named as the user named them.
    const named = report.split(`${kScratch}/`).join("");
    return status === 0 ? "" : named || `the converter ended with status ${status}`;
  }
  const kScratch = "/tmp/znakopis";
  function scratchPath(name) {
    try { FS.mkdir(kScratch); } catch (error) { /* already there */ }
    return `${kScratch}/${name.replace(/[\/]/g, "_")}`;
  }

  // Runs action once the program has ended its run (storing the glyph under
  // edit, as a termination does), then starts it again on `words`.
  let runEnded = null;
  async function betweenRuns(action) {
    const wasRunning = running;
    if (running) {
      const ended = new Promise((resolve) => { runEnded = resolve; });
      push({ kind: 6 });
      await ended;
    }
    const words = await action();
    // A run the user had ended stays ended, unless a font was opened.
    if (words) runNext(words);
    else if (wasRunning) runNext(wordsOfRun);
  }

  // A font in any format the converter reads becomes a .FON of drive C: in
  // code page 852's order, and the editor opens it.
  function importFont(file, handle = null) {
    if (file.size > Module._znakopis_largest_font_file()) {
      showStatus(`${file.name}: too large for a font file (${file.size} bytes)`);
      return Promise.resolve();
    }
    return betweenRuns(async () => {
      const input = scratchPath(file.name);
      const converted = `${input}.FON`;
      const bytes = new Uint8Array(await file.arrayBuffer());
      FS.writeFile(input, bytes);
      const report = convert(input, converted);
      FS.unlink(input);
      if (report) {
        showStatus(report);
        return null;
      }
      const path = fontPath(file.name, converted);
      const font = FS.readFile(converted);
      FS.unlink(converted);
      if (!path) {
        showStatus(`${file.name}: every name for it on drive C: is taken`);
        return null;
      }
      const name = path.slice(kDriveFolder.length + 1);
      if (await editedElsewhere(path)) {
        showStatus(`${name}: open in another editor`);
        return null;
      }
      FS.writeFile(path, font);
      showStatus("");
      await writeThroughFiles();
      await linkToDisk(path, file.name, handle, bytes);
      sessionStorage.setItem(kLastFontKey, name);
      localStorage.setItem(kLastFontKey, name);
      return [name];
    });
  }

  // With the File System Access API, a font opened from the disk stays
  // linked to its file there: every store of the font under edit writes the
  // file back, in its own format, as the converter writes that format. Only
  // a file that the way back gives again byte for byte is linked: one that
  // holds more than the editor edits (512 glyphs, other heights, a format
  // the converter only reads) would lose it, and is opened as a copy.
  const kWrittenEndings = [".psf.gz", ".psfu.gz", ".psf", ".psfu", ".fon", ".bdf", ".hex"];
  const linkedFiles = new Map();  // path on drive C: -> { handle, ending }
  // The bytes of the font at path in the format of ending, or null.
  function inFormat(path, ending) {
    if (ending === ".fon") return FS.readFile(path);
    const output = scratchPath(`disk${ending}`);
    const report = convert(path, output);
    if (report) {
      showStatus(report);
      return null;
    }
    const bytes = FS.readFile(output);
    FS.unlink(output);
    return bytes;
  }
  // Gzip'd files compare by what they hold: gzip's own header (a name, a
  // time) is no part of the font.
  async function contents(bytes, ending) {
    if (!ending.endsWith(".gz")) return bytes;
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  async function sameFont(a, b, ending) {
    try {
      const [x, y] = [await contents(a, ending), await contents(b, ending)];
      return x.length === y.length && x.every((byte, at) => byte === y[at]);
    } catch (error) {
      return false;  // not gzip after all
    }
  }
  async function linkToDisk(path, fileName, handle, original) {
    linkedFiles.delete(path);
    if (!handle) return;
    const ending = kWrittenEndings.find((end) => fileName.toLowerCase().endsWith(end));
    const back = ending ? inFormat(path, ending) : null;
    if (!back || !(await sameFont(back, original, ending))) {
      showStatus(`${fileName} holds more than the editor edits: opened as a copy on drive C:`);
      return;
    }
    linkedFiles.set(path, { handle, ending });
    showStatus(`${fileName} is edited in place: every store writes it back`);
  }
  async function writeBackToDisk(path) {
    const link = linkedFiles.get(path);
    if (!link) return;
    const bytes = inFormat(path, link.ending);
    if (!bytes) return;
    try {
      const writable = await link.handle.createWritable();
      await writable.write(bytes);
      await writable.close();
    } catch (error) {
      showStatus(`${link.handle.name}: ${error.message || error}`);
    }
  }

  const picker = document.getElementById("picker");
  document.getElementById("open").addEventListener("click", async () => {
    if (!window.showOpenFilePicker) {
      picker.click();
      return;
    }
    let handle;
    try {
      [handle] = await window.showOpenFilePicker();
      await handle.requestPermission({ mode: "readwrite" });
    } catch (error) {
      canvas.focus();
      return;  // the user gave up
    }
    importFont(await handle.getFile(), handle);
    canvas.focus();
  });
  picker.addEventListener("change", () => {
    if (picker.files.length) importFont(picker.files[0]);
    picker.value = "";
    canvas.focus();
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    if (event.dataTransfer.files.length) importFont(event.dataTransfer.files[0]);
  });

  // The font under edit is the one the program holds open for writing.
  const openForWriting = new Map();
  function trackOpenFonts() {
    const open = FS.open;
    FS.open = function (path, flags, ...rest) {
      const stream = open.call(this, path, flags, ...rest);
      if (typeof stream.path === "string" && stream.path.startsWith(`${kDriveFolder}/`) &&
          (stream.flags & 3) !== 0) {
        openForWriting.set(stream.fd, stream.path);
        // The font the editor opened itself (Otevři, Novy) is the one a
        // reload opens again.
        const name = stream.path.slice(kDriveFolder.length + 1);
        if (/^[^/]+\.FON$/i.test(name)) {
          sessionStorage.setItem(kLastFontKey, name);
          localStorage.setItem(kLastFontKey, name);
        }
      }
      return stream;
    };
    const close = FS.close;
    FS.close = function (stream) {
      openForWriting.delete(stream.fd);
      return close.call(this, stream);
    };
  }
  let lastFontUnderEdit = null;
  function fontUnderEdit() {
    for (const open of openForWriting.values()) lastFontUnderEdit = open;
    return lastFontUnderEdit;
  }
  function download(bytes, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  // Save and Save as store the glyph under edit first (the run ends as a
  // termination ends it and starts again), then download the font, as it
  // is or as the converter writes it.
  function saveFont(ending) {
    const path = fontUnderEdit();
    if (!path) {
      showStatus("No font is open for editing.");
      return;
    }
    betweenRuns(async () => {
      const name = path.slice(path.lastIndexOf("/") + 1);
      if (!ending) {
        download(FS.readFile(path), name);
        return null;
      }
      const output = scratchPath(name.replace(/\.[^.]*$/, "") + ending);
      const report = convert(path, output);
      if (report) {
        showStatus(report);
      } else {
        download(FS.readFile(output), output.slice(output.lastIndexOf("/") + 1));
        FS.unlink(output);
      }
      return null;
    });
    canvas.focus();
  }
  document.getElementById("save").addEventListener("click", () => saveFont(null));
  for (const button of document.querySelectorAll(".save-as")) {
    button.addEventListener("click", () => saveFont(button.dataset.ending));
  }

  document.getElementById("fullscreen").addEventListener("click", async () => {
    try {
      await document.documentElement.requestFullscreen();
      // Keys the browser keeps for itself (Ctrl+W, Ctrl+T, ...) reach the
      // page only under the keyboard lock, which only full screen grants.
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (error) {
      showStatus(`Full screen: ${error.message || error}`);
    }
    canvas.focus();
  });

  // --- the program's side -------------------------------------------------
  let frames = 0;
  let firstFrameAt = null;
  let waitingForKey = false;
  let shownScreen = null;
  // For the benchmark: from a key's event to the frame drawn after it.
  let keyPressedAt = null;
  const keyToFrame = [];
  window.Module = {
    print: (text) => console.log(text),
    // The program's one line of a failure shows on the bar, and stays on the
    // console.
    printErr: (text) => {
      console.warn(text);
      showStatus(text.replace(/^znakopis: /, ""));
    },
    preRun: [() => {
      FS.mkdir(kDriveFolder);
      FS.mount(IDBFS, {}, kDriveFolder);
      addRunDependency("drive C:");
      loadFiles().then(() => {
        trackChanges();
        trackOpenFonts();
        trackLocks();
        const font = lastFont();
        wordsOfRun = font ? [font] : [];
        nextWords = wordsOfRun;
        removeRunDependency("drive C:");
      });
    }],
    znakopis: {
      takeInput: () => queue.shift(),
      waitForInput: (milliseconds, forKey) => {
        if (queue.length) return Promise.resolve();
        waitingForKey = forKey;
        return new Promise((resolve) => {
          const done = () => { wake = null; waitingForKey = false; resolve(); };
          const timer = setTimeout(done, milliseconds);
          wake = () => { clearTimeout(timer); done(); };
        });
      },
      drawPicture: (rgba, [x, y, width, height], screen) => {
        // Only the rows of the rectangle that changed are copied and drawn.
        for (let row = y; row < y + height; ++row) {
          const start = (row * kWidth + x) * 4;
          picture.data.set(rgba.subarray(start, start + width * 4), start);
        }
        context.putImageData(picture, 0, 0, x, y, width, height);
        // A blink leaves the cells and the glyphs as they were.
        if (!screen.cells) Object.assign(screen, { cells: shownScreen.cells, glyphs: shownScreen.glyphs });
        shownScreen = screen;
        if (frames++ === 0) firstFrameAt = performance.now();
        if (keyPressedAt !== null) {
          keyToFrame.push(performance.now() - keyPressedAt);
          keyPressedAt = null;
        }
      },
      playTone,
      filesChanged: () => changedPaths.size > 0,
      writeThroughFiles,
      lockFile,
      programEnded,
      nextRunWords,
    },
  };
  function base64(bytes) {
    let text = "";
    for (let at = 0; at < bytes.length; at += 8192) {
      text += String.fromCharCode(...bytes.subarray(at, at + 8192));
    }
    return btoa(text);
  }
  // What the page's tests and benchmark read.
  window.znakopisPage = {
    frames: () => frames,
    firstFrameAt: () => firstFrameAt,
    keyToFrame: () => keyToFrame,
    tones: () => tonesPlayed,
    tonesHeard: () => tonesHeard,
    audioState: () => audio && audio.state,
    running: () => running,
    // The program waits for a key and has taken everything queued.
    idle: () => running && waitingForKey && queue.length === 0,
    ended: () => !running,
    screen: () => shownScreen && {
      cells: base64(shownScreen.cells),
      glyphs: base64(shownScreen.glyphs),
      cursor: shownScreen.cursor,
    },
    canvas: () => base64(context.getImageData(0, 0, kWidth, kHeight).data),
    fontUnderEdit,
    readFile: (path) => base64(FS.readFile(path)),
    fileNames: () => FS.readdir(kDriveFolder).filter((name) => name !== "." && name !== ".."),
  };
  canvas.focus();
})();
