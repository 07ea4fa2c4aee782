// The browser test: headless Chromium (driven by puppeteer-core) loads the scene fixtures page of a built
// web folder and checks that every fixture matches its golden image, then runs the magazine the folder
// holds (the demo's menu, music and ExitApp). Usage: node test.mjs DIR. Prints one line per check and a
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

// ---- The page's launcher -------------------------------------------------------------------------------

// Opens the page with `query` and waits for the launcher's dialog to be drawn.
async function openLauncher(page, query) {
  await page.goto(`http://127.0.0.1:${port}/index.html${query}`);
  await page.waitForFunction(() => document.getElementById("launcher")?.width === 327, { timeout: 30000 });
}

// Confirms the launcher with Enter and waits for the magazine to start.
async function startThroughLauncher(page, query) {
  await openLauncher(page, query);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 });
}

// Whether the launcher's check boxes show checked, as [fullscreen, sound]: the mark is black.
function launcherChecks(page) {
  return page.evaluate(() => {
    const context = document.getElementById("launcher").getContext("2d");
    return [[16, 327], [16, 350]].map(([x, y]) => context.getImageData(x, y, 1, 1).data[0] < 64);
  });
}

const stored = (page) => page.evaluate(() => [localStorage.getItem("quintora.windowed"),
                                              localStorage.getItem("quintora.usesound")].join());

// Keyboard and clicks change the check boxes, Enter or the button starts, the choices are kept in local
// storage for the next visit, and the query's choices hold for their run only.
async function launcher(page) {
  await page.goto(`http://127.0.0.1:${port}/index.html?nolauncher=1&windowed=1`);
  await page.evaluate(() => localStorage.clear());
  await page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 });
  report("launcher_skipped_by_query", true, "nolauncher=1 started the magazine without a key");

  await openLauncher(page, "");
  const fresh = await launcherChecks(page);
  await page.keyboard.press("Tab");  // from the button to "Fullscreen"
  await page.keyboard.press("Space");
  await pause(200);
  const toggled = await launcherChecks(page);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 });
  const windowed = await page.evaluate(() => document.fullscreenElement === null);
  report("launcher_keyboard", fresh.join() === "true,true" && toggled.join() === "false,true" && windowed,
         `checked ${fresh} at first, ${toggled} after Tab and Space; Enter started it in a window`);

  await openLauncher(page, "");
  const kept = await launcherChecks(page);
  await page.mouse.click(40, 350);  // the "Sound" label
  await pause(200);
  const clicked = await launcherChecks(page);
  await page.mouse.click(256, 340);  // "Quintora!"
  await page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 });
  const afterClick = await stored(page);
  report("launcher_click_and_storage", kept.join() === "false,true" && clicked.join() === "false,false" &&
         afterClick === "1,0", `kept ${kept}, after the click ${clicked}, stored ${afterClick}`);

  await openLauncher(page, "?windowed=0&sound=1");
  const queried = await launcherChecks(page);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 });
  await pause(300);
  const fullScreen = await page.evaluate(() => document.fullscreenElement?.id ?? "none");
  const afterQuery = await stored(page);
  report("launcher_query_this_run_only", queried.join() === "true,true" && fullScreen === "screen" &&
         afterQuery === "1,0", `query showed ${queried}, full screen ${fullScreen}, stored still ${afterQuery}`);
  await page.evaluate(() => document.exitFullscreen?.().catch(() => {}));
  await page.evaluate(() => localStorage.clear());
}

// ---- The demo magazine -----------------------------------------------------------------------------------

// The demo magazine: its music is heard, a click on a menu button opens the page, Escape goes back and
// Escape on the cover ends the run with ExitApp, and every sound it played loaded.
async function demo(page) {
  // The player prints "Error: NAME" for every sound it cannot load.
  const loadErrors = [];
  page.on("console", (message) => { if (message.text().startsWith("Error")) loadErrors.push(message.text()); });
  await startThroughLauncher(page, "?windowed=1");
  await page.waitForFunction(() => window.Module?.quintoraAudio?.length > 0, { timeout: 30000 });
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
  report("demo_f11_full_screen", on === "screen" && off === "none", `full screen ${on}, then ${off}`);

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

try {
  const page = await browser.newPage();
  page.on("console", (message) => { if (message.type() === "error") console.error(`page: ${message.text()}`); });
  page.on("pageerror", (error) => console.error(`page: ${error.message}`));
  await page.setViewport({ width: 1024, height: 768 });
  await sceneFixtures(page);
  await launcher(page);
  await demo(page);
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
