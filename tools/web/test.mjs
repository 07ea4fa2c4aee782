// The browser test: headless Chromium (driven by puppeteer-core) loads the scene fixtures page of a built
// web folder and checks that every fixture matches its golden image and that the sprites were batched,
// runs the magazine the folder holds (the demo's menu, music and ExitApp), and listens to the sound
// fixture magazine's module and stream. Usage: node test.mjs DIR. Prints one line per check and a
// closing "N passed, N failed" line; the exit code is 0 only when all passed.
// puppeteer-core is found in the folder QUINTORA_NODE_MODULES names (tools/setup-web-deps installs it).
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { serve } from "./serve.mjs";

const modules = process.env.QUINTORA_NODE_MODULES ?? "build-web/deps/npm/node_modules";
const puppeteer = createRequire(resolve(modules, "resolve.js"))("puppeteer-core");

// Fixtures whose golden image holds what the web layers do not draw yet (the labels' TrueType text).
const pending = new Set(["scene_outline_all"]);
// Pixels that may differ beyond the channel tolerance, per fixture.
const allowedDiffering = 0;

const folder = process.argv[2] ?? "build-web";
const { server, port } = await serve(folder);
// Sound may start without a click: the music test listens before any input.
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
              "--autoplay-policy=no-user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium", args });
let passed = 0, failed = 0;
function report(name, ok, detail) {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? "ok" : "FAILED"} ${name}: ${detail}`);
}
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

async function sceneFixtures(page) {
  await page.goto(`http://127.0.0.1:${port}/tests/scenes.html`);
  await page.waitForFunction(() => window.sceneResults !== undefined, { timeout: 30000 });
  const results = await page.evaluate(() => window.sceneResults);
  for (const result of results) {
    const ok = result.drawn && result.golden && result.differing >= 0 && result.differing <= allowedDiffering;
    const detail = result.error ?? `${result.differing} pixels differ, largest channel difference ${result.largest}`;
    if (pending.has(result.name)) {
      console.log(`pending ${result.name}: ${detail}`);
    } else {
      report(result.name, ok, detail);
    }
  }
}

// ---- Sprite batching ----
// Consecutive sprites of one picture reach the GL as one draw call; a change of the clip rectangle
// draws what waited before it. Counted on the scene fixtures page, whose pictures match their golden
// images above.
async function spriteBatching(page) {
  const expected = [
    { name: "scene_images", calls: (n) => n === 2, want: "2 (four sprites of one picture, the target's outline)" },
    { name: "scene_tree", calls: (n) => n === 1, want: "1 (three sprites of one picture)" },
    { name: "scene_clip", calls: (n) => n >= 3, want: "at least 3 (the clip changes twice)" },
  ];
  for (const { name, calls, want } of expected) {
    const counted = await page.evaluate((fixture) => {
      const gl = document.getElementById("canvas").getContext("webgl2");
      const draw = gl.drawArrays;
      let count = 0;
      gl.drawArrays = function (...args) { ++count; return draw.apply(this, args); };
      Module.ccall("drawFixture", "number", ["string"], [fixture]);
      gl.drawArrays = draw;
      return count;
    }, name);
    report(`${name}_draw_calls`, calls(counted), `${counted} draw calls, expected ${want}`);
  }
}
// ---- End of sprite batching ----

// The colour of one canvas pixel, as [r, g, b].
function canvasPixel(page, x, y) {
  return page.evaluate((px, py) => {
    const copy = document.createElement("canvas");
    copy.width = 1024;
    copy.height = 768;
    const context = copy.getContext("2d");
    context.drawImage(document.getElementById("canvas"), 0, 0);
    return Array.from(context.getImageData(px, py, 1, 1).data.slice(0, 3));
  }, x, y);
}

// Waits up to three seconds for the canvas pixel at (x, y) to differ from `was`; the new colour, or null.
async function changes(page, x, y, was) {
  for (let i = 0; i < 30; ++i) {
    const now = await canvasPixel(page, x, y);
    if (now.join() !== was.join()) return now;
    await pause(100);
  }
  return null;
}

// The demo magazine: its music is heard, a click on a menu button opens the page, Escape goes back and
// Escape on the cover ends the run with ExitApp, and every sound it played loaded.
async function demo(page) {
  // The player prints "Error: NAME" for every sound it cannot load.
  const loadErrors = [];
  page.on("console", (message) => { if (message.text().startsWith("Error")) loadErrors.push(message.text()); });
  await page.goto(`http://127.0.0.1:${port}/index.html`);
  await page.waitForFunction(() => window.Module?.quintoraAudio?.length > 0 && !document.getElementById("status"),
                             { timeout: 30000 });
  await pause(1500);  // the menu slides in
  const loudness = await page.evaluate(async () => {
    const output = window.Module.quintoraAudio[0];
    const analyser = output.context.createAnalyser();
    output.node.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    let peak = 0;
    for (let i = 0; i < 10; ++i) {
      await new Promise((done) => setTimeout(done, 50));
      analyser.getFloatTimeDomainData(samples);
      for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
    }
    return peak;
  });
  report("demo_music_heard", loudness > 0.01, `peak ${loudness.toFixed(3)}`);

  // F11 switches to the browser's full screen at its release, and back.
  const fullScreen = async () => {
    await page.keyboard.down("F11");
    await pause(200);  // the frame loop asks for the switch; the release is the event that grants it
    await page.keyboard.up("F11");
    await pause(300);
    return page.evaluate(() => document.fullscreenElement?.id ?? "none");
  };
  const on = await fullScreen();
  const off = await fullScreen();
  report("demo_f11_full_screen", on === "canvas" && off === "none", `full screen ${on}, then ${off}`);

  // The button glows once a drawn frame has seen the pointer over it; only then does a click reach it.
  const idle = await canvasPixel(page, 150, 647);
  await page.mouse.move(240, 647);
  const glowing = await changes(page, 150, 647, idle);
  const before = await canvasPixel(page, 512, 60);
  await page.mouse.down();
  await page.mouse.up();
  const after = await changes(page, 512, 60, before);
  report("demo_menu_click", glowing && after !== null, `title pixel ${before} became ${after}`);

  const articles = await canvasPixel(page, 512, 60);
  await page.keyboard.press("Escape");
  await changes(page, 512, 60, articles);  // back on the cover
  // Escape on the cover asks whether to leave; Right chooses Quit, whose Enter runs ExitApp.
  await pause(300);
  await page.keyboard.press("Escape");
  await pause(400);
  await page.keyboard.press("ArrowRight");
  await pause(200);
  await page.keyboard.press("Enter");
  const ended = await page.waitForSelector("#end", { timeout: 5000 }).then(() => true, () => false);
  report("demo_exit_app", ended, ended ? "the end note shows" : "the run did not end");
  // The click and the chime (wav) played on the way: the browser decoded them.
  report("demo_sounds_load", loadErrors.length === 0, loadErrors.join("; ") || "every track and effect loaded");
}

// ---- Sound output ----
// The sound fixture magazine (tests/sound) in a browser of its own that keeps the autoplay policy, so
// that the sound must wait for the first key as it waits for the launcher's confirmation. Left plays its
// tracker module, Down pauses, Right plays its Ogg Vorbis stream; each is heard on its own.

// The loudest sample at the page's sound output within `ms` milliseconds; with `untilAbove`, returns as
// soon as one is louder than that.
function outputPeak(page, ms, untilAbove = Infinity) {
  return page.evaluate(async (duration, enough) => {
    const output = window.Module.quintoraAudio[0];
    if (!output.analyser) {
      output.analyser = output.context.createAnalyser();
      output.node.connect(output.analyser);
    }
    const samples = new Float32Array(output.analyser.fftSize);
    let peak = 0;
    for (let waited = 0; waited < duration && peak <= enough; waited += 50) {
      await new Promise((done) => setTimeout(done, 50));
      output.analyser.getFloatTimeDomainData(samples);
      for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
    }
    return peak;
  }, ms, untilAbove);
}

async function soundOutput() {
  const listening = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    args: args.filter((arg) => !arg.startsWith("--autoplay-policy")),
  });
  try {
    const page = await listening.newPage();
    const loadErrors = [], states = [];
    page.on("console", (message) => {
      if (message.text().startsWith("Error")) loadErrors.push(message.text());
      const state = message.text().match(/^sound output (\w+)$/)?.[1];
      if (state && state !== states.at(-1)) states.push(state);
    });
    page.on("pageerror", (error) => console.error(`sound page: ${error.message}`));
    // Every evaluation from the test counts as a gesture, so none comes before the first key: the page
    // notes its output's states itself.
    await page.evaluateOnNewDocument(() => {
      const Original = window.AudioContext;
      window.AudioContext = class extends Original {
        constructor(options) {
          super(options);
          console.log(`sound output ${this.state}`);
          this.addEventListener("statechange", () => console.log(`sound output ${this.state}`));
        }
      };
    });
    await page.goto(`http://127.0.0.1:${port}/tests/sound/index.html?nolauncher=1`);
    for (let i = 0; i < 300 && states.length === 0; ++i) await pause(100);
    await pause(300);
    const before = states.join(", ");
    await page.waitForFunction(() => window.Module?.quintoraAudio?.[0]?.worklet, { timeout: 30000 });
    const gesture = async () => {
      await page.keyboard.press("ArrowLeft");
      for (let i = 0; i < 20 && states.at(-1) !== "running"; ++i) await pause(50);
      return states.join(", ");
    };
    const after = await gesture();
    report("sound_waits_for_gesture", before === "suspended" && after === "suspended, running",
           `the output was ${before} before the first key, then ${after}`);

    // The key that started the output also played the module.
    const heard = 0.01, silent = 0.0001;
    const module = await outputPeak(page, 3000, heard);
    report("sound_module_heard", module > heard, `peak ${module.toFixed(3)}`);

    // The pause reaches the mixer at the next frame, and the queued blocks and the analyser's window play
    // out after it: the first whole half second of silence within three seconds counts.
    await page.keyboard.press("ArrowDown");
    let paused = Infinity;
    for (let i = 0; i < 6 && paused >= silent; ++i) paused = await outputPeak(page, 500);
    report("sound_pause_silent", paused < silent, `peak ${paused.toFixed(5)} over half a second`);

    await page.keyboard.press("ArrowRight");
    const stream = await outputPeak(page, 3000, heard);
    report("sound_ogg_heard", stream > heard, `peak ${stream.toFixed(3)}`);
    report("sound_tracks_load", loadErrors.length === 0, loadErrors.join("; ") || "the module and the stream loaded");
  } finally {
    await listening.close();
  }
}
// ---- End of sound output ----

try {
  const page = await browser.newPage();
  page.on("console", (message) => { if (message.type() === "error") console.error(`page: ${message.text()}`); });
  page.on("pageerror", (error) => console.error(`page: ${error.message}`));
  await page.setViewport({ width: 1024, height: 768 });
  await sceneFixtures(page);
  await spriteBatching(page);
  await demo(page);
  await soundOutput();
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
