// The browser test: headless Chromium (driven by puppeteer-core) loads the scene fixtures page of a built
// web folder and checks that every fixture matches its golden image and that the sprites were batched,
// drives the page's launcher and the menu fixture (as a magazine of its own) with keys, clicks and the
// wheel, plays zips and folders on the archive page, runs --export-web and the archive page from the
// `make install` tree QUINTORA_INSTALLED names under python3 -m http.server, runs the magazine the folder
// holds (the demo's menu, music and ExitApp), and listens to the sound fixture magazine's module and
// stream. Usage: node test.mjs DIR. Prints one line per check and a closing "N passed, N failed" line; the
// exit code is 0 only when all passed.
// puppeteer-core is found in the folder QUINTORA_NODE_MODULES names (tools/setup-web-deps installs it).
import { execFileSync, spawn } from "node:child_process";
import { copyFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync }
  from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";
import { serve } from "./serve.mjs";
import { zipFile } from "./zip.mjs";

const modules = process.env.QUINTORA_NODE_MODULES ?? "build-web/deps/npm/node_modules";
const puppeteer = createRequire(resolve(modules, "resolve.js"))("puppeteer-core");

// Pixels that may differ beyond the tolerances, per fixture (none where a fixture is not named). The
// browser does not snap glyph outlines to the pixel grid as the desktop's font library does, so the tops
// of the text visual's capitals and ascenders keep a faint row of a few pixels; a line broken at another
// word moves whole words, hundreds of pixels.
const allowedDiffering = { scene_text_visual: 8 };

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
    const ok = result.drawn && result.golden && result.differing >= 0 &&
               result.differing <= (allowedDiffering[result.name] ?? 0);
    const detail = result.error ?? `${result.differing} pixels differ, largest channel difference ${result.largest}`;
    report(result.name, ok, detail);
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

// ---- The menu fixture, as tests/app/MenuIntegrationTest.cpp runs it natively ---------------------------

const source = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const menuFixture = join(source, "tests/app/fixtures/menu");

// A PNG file of `width` x `height` opaque pixels, colour(x, y) giving [r, g, b].
function pngFile(width, height, colour) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  };
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, "latin1");
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8 bits per channel, RGB
  const rows = Buffer.alloc(height * (1 + width * 3));
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) rows.set(colour(x, y), y * (1 + width * 3) + 1 + x * 3);
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
                        chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

// The colours of the native test's flat pictures.
const kMenu = [0x30, 0x40, 0x50], kRead = [0x20, 0xA0, 0x40], kQuit = [0xC0, 0x30, 0x30];
const kBand1 = [0xE0, 0x40, 0x20], kBand2 = [0x40, 0xC0, 0x60], kBand3 = [0x30, 0x60, 0xE0];
const kBlack = [0, 0, 0];

// A served folder with the page and the module, and `files` ({path: contents}) as the magazine.
function magazineSite(files) {
  const site = mkdtempSync(join(tmpdir(), "quintora-page-"));
  for (const file of ["index.html", "player.js", "quintora.js", "quintora.wasm"]) {
    copyFileSync(join(folder, file), join(site, file));
  }
  cpSync(join(folder, "fonts"), join(site, "fonts"), { recursive: true });
  mkdirSync(join(site, "data"));
  for (const [path, contents] of Object.entries(files)) writeFileSync(join(site, path), contents);
  writeFileSync(join(site, "manifest.json"), JSON.stringify(Object.keys(files)));
  return site;
}

// The menu document as the magazine, its pictures made as the native test makes them, and the native
// golden images beside it.
function menuSite() {
  const flat = (width, height, colour) => pngFile(width, height, () => colour);
  const site = magazineSite({
    "data/Quintora.ZRK": readFileSync(join(menuFixture, "menu.zrk")),
    "data/menu.png": flat(400, 300, kMenu),
    "data/read.png": flat(200, 60, kRead),
    "data/quit.png": flat(200, 60, kQuit),
    "data/page.png": pngFile(400, 900, (x, y) => (y < 300 ? kBand1 : y < 600 ? kBand2 : kBand3)),
  });
  cpSync(join(menuFixture, "golden"), join(site, "golden"), { recursive: true });
  return site;
}

// The canvas as RGBA bytes, taken at once, and, where `stage` is given, the number of its pixels that
// differ from the native golden image of that stage by more than 2 in a channel.
function menuFrame(page, stage) {
  return page.evaluate(async (name) => {
    const pixelsOf = (picture) => {
      const copy = document.createElement("canvas");
      copy.width = 1024;
      copy.height = 768;
      const context = copy.getContext("2d");
      context.drawImage(picture, 0, 0);
      return context.getImageData(0, 0, 1024, 768).data;
    };
    const actual = pixelsOf(document.getElementById("canvas"));
    if (!name) return { pixels: Array.from(actual), differing: 0 };
    const bitmap = await createImageBitmap(await (await fetch(`golden/menu_${name}.png`)).blob(),
                                           { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    const expected = pixelsOf(bitmap);
    let differing = 0;
    for (let i = 0; i < expected.length; i += 4) {
      if ([0, 1, 2].some((c) => Math.abs(actual[i + c] - expected[i + c]) > 2)) ++differing;
    }
    return { pixels: Array.from(actual), differing };
  }, stage);
}

// The columns of a button's top edge at row `top` (x 412 to 612, a row either side) where two frames differ.
function changedColumns(before, after, top) {
  let changed = 0;
  for (let x = 412; x <= 612; ++x) {
    let any = false;
    for (let y = top - 1; y <= top + 1; ++y) {
      const at = (y * 1024 + x) * 4;
      any = any || [0, 1, 2].some((c) => before[at + c] !== after[at + c]);
    }
    changed += any;
  }
  return changed;
}

// Checks one stage: the sample pixels have their colours, and, where given, the golden image matches.
async function menuStage(page, stage, samples, withGolden = true) {
  const { pixels, differing } = await menuFrame(page, withGolden ? stage : null);
  const wrong = samples.filter(([x, y, colour]) =>
    colour.some((value, c) => pixels[(y * 1024 + x) * 4 + c] !== value)).map(([x, y]) => `(${x}, ${y})`);
  report(`menu_${stage}`, wrong.length === 0 && differing === 0,
         `${wrong.length ? `wrong colour at ${wrong.join(" ")}` : "samples right"}` +
         (withGolden ? `, ${differing} pixels differ from the golden image` : ""));
  return pixels;
}

// The menu document end to end, driven by keys, a click and the wheel: a keyboard scan selects the first
// button, Enter opens the article, a timer and the wheel scroll its page, Escape goes back, a click on
// the button opens it again, and Enter on the quit button ends the run.
async function menu(page) {
  const site = menuSite();
  const { server: menuServer, port: menuPort } = await serve(site);
  try {
    await page.goto(`http://127.0.0.1:${menuPort}/index.html?nolauncher=1&windowed=1&sound=0`);
    await page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 });
    await pause(300);
    const plain = await menuStage(page, "1_menu",
      [[320, 240, kMenu], [500, 320, kRead], [500, 440, kQuit], [100, 100, kBlack], [311, 233, kBlack]]);

    await page.keyboard.press("ArrowDown");
    await pause(600);  // the dash pattern's next step draws the outline
    const selected = await menuStage(page, "2_selected", [[500, 320, kRead], [500, 440, kQuit]], false);
    // Only the selected button is outlined: its top edge changed, the other button's did not.
    const changedOnEdge = (top) => changedColumns(plain, selected, top);
    report("menu_2_outline", changedOnEdge(294) > 100 && changedOnEdge(414) === 0,
           `${changedOnEdge(294)} columns of the selected button's top edge changed, ` +
           `${changedOnEdge(414)} of the other's`);

    // The article's first frame is read before its timer's first tick, a tenth of a second later.
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => {
      const copy = document.createElement("canvas").getContext("2d");
      copy.drawImage(document.getElementById("canvas"), -320, -240);
      return copy.getImageData(0, 0, 1, 1).data[0] === 0xE0;
    }, { polling: "raf", timeout: 5000 });
    await menuStage(page, "3_article",
      [[320, 240, kBand1], [500, 320, kBand1], [700, 530, kBand1], [500, 540, kBlack], [311, 240, kBlack]]);
    await pause(700);  // the timer's three ticks of 100 units each
    await menuStage(page, "4_scrolled", [[320, 240, kBand2], [700, 530, kBand2], [500, 540, kBlack]]);

    // Two notches towards the reader at once: one Down for the article, one kept for the next turn.
    await page.mouse.move(900, 700);
    await page.mouse.wheel({ deltaY: 200 });
    await pause(200);
    await menuStage(page, "5_down", [[320, 240, kBand3], [700, 530, kBand3], [500, 540, kBlack]]);

    await page.keyboard.press("Escape");
    await pause(200);
    await menuStage(page, "6_back", [[320, 240, kMenu], [500, 320, kRead], [500, 440, kQuit]]);

    // The pointer is over the "read" button in a drawn frame before the click reaches it.
    await page.mouse.move(500, 320);
    await pause(100);
    await page.mouse.click(500, 320);
    await pause(200);
    const opened = await canvasPixel(page, 320, 240);
    await page.keyboard.press("Escape");
    await pause(200);
    // The article opens again on the end of its page, where it was left.
    report("menu_click_opens", opened.join() === kBand3.join(), `the click showed ${opened} at (320, 240)`);

    // Down selects "read", the next Down "quit", and Enter on it runs ExitApp.
    await page.keyboard.press("ArrowDown");
    await pause(100);
    await page.keyboard.press("ArrowDown");
    await pause(100);
    await page.keyboard.press("Enter");
    const ended = await page.waitForSelector("#end", { timeout: 5000 }).then(() => true, () => false);
    report("menu_quit_ends", ended, ended ? "the quit button ran ExitApp" : "the run did not end");
  } finally {
    menuServer.close();
    rmSync(site, { recursive: true, force: true });
  }
}

// ---- A magazine whose pictures sit outside data/ ------------------------------------------------------

// The menu document with its pictures in img/ and its page at the top of the magazine folder, built into a
// site by the same assemble step as `make web`: the menu shows its golden image.
async function outsideData(page) {
  const magazine = mkdtempSync(join(tmpdir(), "quintora-outside-"));
  const site = mkdtempSync(join(tmpdir(), "quintora-outside-site-"));
  const flat = (width, height, colour) => pngFile(width, height, () => colour);
  mkdirSync(join(magazine, "data"));
  mkdirSync(join(magazine, "img"));
  writeFileSync(join(magazine, "data/Quintora.ZRK"), readFileSync(join(menuFixture, "menu.zrk"), "utf8")
    .replace(/data\\(menu|read|quit)\.png/g, "img\\$1.png").replace("data\\page.png", "Page.PNG"));
  writeFileSync(join(magazine, "img/menu.png"), flat(400, 300, kMenu));
  writeFileSync(join(magazine, "img/read.png"), flat(200, 60, kRead));
  writeFileSync(join(magazine, "img/quit.png"), flat(200, 60, kQuit));
  writeFileSync(join(magazine, "page.png"), pngFile(400, 900, (x, y) => (y < 300 ? kBand1 : y < 600 ? kBand2 : kBand3)));
  writeFileSync(join(magazine, "unused.bin"), "not reached by the document");
  try {
    const lister = process.env.QUINTORA_MAGAZINE_FILES ?? "build/tools/magazine-files/magazine-files";
    execFileSync(join(source, "tools/web/assemble"), [site, join(folder, "cmake/site"), magazine, lister],
                 { stdio: "pipe" });
    cpSync(join(menuFixture, "golden"), join(site, "golden"), { recursive: true });
    const manifest = JSON.parse(readFileSync(join(site, "manifest.json"), "utf8"));
    const wanted = ["img/menu.png", "img/quit.png", "img/read.png", "page.png"];
    report("outside_data_manifest", wanted.every((file) => manifest.includes(file)) && !manifest.includes("unused.bin"),
           `the manifest lists ${manifest.join(", ")}`);
    const { server: siteServer, port: sitePort } = await serve(site);
    try {
      await page.goto(`http://127.0.0.1:${sitePort}/index.html?nolauncher=1&windowed=1&sound=0`);
      await page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 });
      await pause(300);
      await menuStage(page, "1_menu", [[320, 240, kMenu], [500, 320, kRead], [500, 440, kQuit]]);
    } finally {
      siteServer.close();
    }
  } finally {
    rmSync(magazine, { recursive: true, force: true });
    rmSync(site, { recursive: true, force: true });
  }
}

// ---- The archive page: a magazine by ?mag=, chosen with the file picker, and a file that is none ----

// The page without a magazine of its own, the menu fixture zipped inside a top folder beside it, a zip
// that holds no magazine and a file that is no zip.
function archiveSite() {
  const site = mkdtempSync(join(tmpdir(), "quintora-archive-page-"));
  for (const file of ["index.html", "player.js", "quintora.js", "quintora.wasm"]) {
    copyFileSync(join(folder, file), join(site, file));
  }
  cpSync(join(folder, "fonts"), join(site, "fonts"), { recursive: true });
  cpSync(join(menuFixture, "golden"), join(site, "golden"), { recursive: true });
  const flat = (width, height, colour) => pngFile(width, height, () => colour);
  writeFileSync(join(site, "menu.zip"), zipFile({
    "Menu Issue/data/Quintora.ZRK": readFileSync(join(menuFixture, "menu.zrk")),
    "Menu Issue/data/menu.png": flat(400, 300, kMenu),
    "Menu Issue/data/read.png": flat(200, 60, kRead),
    "Menu Issue/data/quit.png": flat(200, 60, kQuit),
    "Menu Issue/data/page.png": pngFile(400, 900, (x, y) => (y < 300 ? kBand1 : y < 600 ? kBand2 : kBand3)),
  }));
  writeFileSync(join(site, "notes.zip"), zipFile({ "notes/readme.txt": "no magazine in here" }));
  writeFileSync(join(site, "notes.txt"), "no zip either");
  return site;
}

async function archivePage(browser) {
  const site = archiveSite();
  const { server: siteServer, port: sitePort } = await serve(site);
  const address = `http://127.0.0.1:${sitePort}/index.html?nolauncher=1&windowed=1&sound=0`;
  const started = (page) => page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 })
    .then(() => true, () => false);
  try {
    let page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(`${address}&mag=menu.zip`);
    report("archive_mag_starts", await started(page), "?mag=menu.zip started the magazine");
    await pause(300);
    await menuStage(page, "1_menu", [[320, 240, kMenu], [500, 320, kRead], [500, 440, kQuit]]);
    await page.close();

    const choose = async (file) => {
      const chooserPage = await browser.newPage();
      await chooserPage.setViewport({ width: 1024, height: 768 });
      await chooserPage.goto(address);
      await chooserPage.waitForSelector("#pick", { timeout: 30000 });
      const [chooser] = await Promise.all([chooserPage.waitForFileChooser(), chooserPage.click("#pick")]);
      await chooser.accept([join(site, file)]);
      return chooserPage;
    };
    page = await choose("menu.zip");
    report("archive_chosen_starts", await started(page), "the chosen zip started the magazine");
    await pause(300);
    await menuStage(page, "1_menu", [[320, 240, kMenu], [500, 320, kRead], [500, 440, kQuit]]);
    await page.close();

    page = await choose("notes.zip");
    const said = await page.waitForFunction(() => document.getElementById("status")?.textContent.includes("holds no magazine"),
                                            { timeout: 30000 }).then(() => true, () => false);
    const message = await page.evaluate(() => document.getElementById("status")?.textContent ?? "");
    report("archive_no_magazine_said", said, message || "no message");
    await page.close();

    page = await choose("notes.txt");
    const refused = await page.waitForFunction(() => document.getElementById("refusal")?.textContent.includes("no zip archive"),
                                               { timeout: 10000 }).then(() => true, () => false);
    report("archive_no_zip_refused", refused, await page.evaluate(() => document.getElementById("refusal")?.textContent ?? ""));
    await page.close();
  } finally {
    siteServer.close();
    rmSync(site, { recursive: true, force: true });
  }
}

// ---- The installed player: --export-web, folders by ?mag= and folders the reader gives ----

// The prefix of a `make install DESTDIR=...` tree (DESTDIR and PREFIX joined), with bin/quintora and the
// archive page of `make web-player` as share/quintora/web.
const installed = process.env.QUINTORA_INSTALLED;
const installedPage = installed && join(installed, "share/quintora/web");

// Starts python3 -m http.server on `dir` at a port it picks; resolves to {port, stop}.
function pythonServer(dir) {
  return new Promise((done, fail) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "-d", dir],
                         { stdio: ["ignore", "pipe", "ignore"] });
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const port = said.match(/port (\d+)/)?.[1];
      if (port) done({ port: Number(port), stop: () => server.kill() });
    });
    server.once("exit", () => fail(new Error(`python3 -m http.server ended: ${said}`)));
  });
}

// The menu fixture as the folder `dir`, its pictures in img/ outside data/; gives its files by path.
function writeImgMenu(dir) {
  const flat = (width, height, colour) => pngFile(width, height, () => colour);
  const files = {
    "data/Quintora.ZRK": readFileSync(join(menuFixture, "menu.zrk"), "utf8")
      .replace(/data\\(menu|read|quit)\.png/g, "img\\$1.png"),
    "img/menu.png": flat(400, 300, kMenu),
    "img/read.png": flat(200, 60, kRead),
    "img/quit.png": flat(200, 60, kQuit),
    "data/page.png": pngFile(400, 900, (x, y) => (y < 300 ? kBand1 : y < 600 ? kBand2 : kBand3)),
  };
  for (const [path, contents] of Object.entries(files)) {
    mkdirSync(dirname(join(dir, path)), { recursive: true });
    writeFileSync(join(dir, path), contents);
  }
  return files;
}

const menuSamples = [[320, 240, kMenu], [500, 320, kRead], [500, 440, kQuit]];
const startedOn = (page) => page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 })
  .then(() => true, () => false);
const statusSays = (page, text) => page.waitForFunction(
  (wanted) => document.getElementById("status")?.textContent.includes(wanted), { timeout: 30000 }, text)
  .then(() => true, () => false);

// The installed player exports the menu fixture zipped and as a folder whose pictures sit in img/; a plain
// python3 -m http.server serves each export and the menu shows its golden image.
async function exportedWeb(browser) {
  const work = mkdtempSync(join(tmpdir(), "quintora-export-"));
  const site = archiveSite();
  try {
    writeImgMenu(join(work, "magazine"));
    for (const [name, source] of [["zip", join(site, "menu.zip")], ["folder", join(work, "magazine")]]) {
      const out = join(work, `out-${name}`);
      execFileSync(join(installed, "bin/quintora"), ["--export-web", out, source], { stdio: "pipe" });
      cpSync(join(menuFixture, "golden"), join(out, "golden"), { recursive: true });
      const server = await pythonServer(out);
      try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1024, height: 768 });
        await page.goto(`http://127.0.0.1:${server.port}/index.html?nolauncher=1&windowed=1&sound=0`);
        report(`export_web_${name}_starts`, await startedOn(page), `python3 -m http.server served the ${name} export`);
        await pause(300);
        await menuStage(page, "1_menu", menuSamples);
        await page.close();
      } finally {
        server.stop();
      }
    }
  } finally {
    rmSync(site, { recursive: true, force: true });
    rmSync(work, { recursive: true, force: true });
  }
}

// The installed archive page beside a folder of issues, served by python3 -m http.server: ?mag= plays a
// folder by the server's listing (with or without its closing slash) or by its manifest.json, and
// fetches nothing outside the folder whatever its index names; a folder without a magazine says so.
async function servedFolders(browser) {
  const site = mkdtempSync(join(tmpdir(), "quintora-served-"));
  cpSync(installedPage, site, { recursive: true });
  cpSync(join(menuFixture, "golden"), join(site, "golden"), { recursive: true });
  writeFileSync(join(site, "secret.txt"), "outside every magazine");
  const issues = join(site, "issues");
  writeImgMenu(join(issues, "Menu Issue"));
  // A hand-written index beside the magazine: links out of the folder, to the site's top, to another
  // site, with a query, and escaped climbs, among the links to its own folders.
  writeImgMenu(join(issues, "linked"));
  writeFileSync(join(issues, "linked/index.html"), ["data/", "img/", "../Menu%20Issue/img/menu.png", "/secret.txt",
    "http://localhost:1/x.png", "img/?C=M;O=A", "%2e%2e/Menu%20Issue/data/Quintora.ZRK", "img/..%2F..%2Fsecret.txt",
    "img/%2e%2e/%2e%2e/secret.txt", "./", "../"].map((href) => `<a href="${href}">${href}</a>`).join("\n"));
  const manifested = writeImgMenu(join(issues, "manifested"));
  writeFileSync(join(issues, "manifested/manifest.json"), JSON.stringify([...Object.keys(manifested),
    "../Menu Issue/img/menu.png", "/secret.txt", "data/../../secret.txt", "img\\..\\..\\secret.txt", 42]));
  // A file past the size of one archive entry, which is left out unread (a sparse file: no disk is used).
  writeImgMenu(join(issues, "large"));
  writeFileSync(join(issues, "large/data/huge.bin"), "");
  truncateSync(join(issues, "large/data/huge.bin"), 600 << 20);
  mkdirSync(join(issues, "notes"));
  writeFileSync(join(issues, "notes/readme.txt"), "no magazine in here");
  // A listing of more files than an archive may hold, refused before any of them is fetched.
  mkdirSync(join(issues, "crowded"));
  writeFileSync(join(issues, "crowded/index.html"),
                Array.from({ length: 70000 }, (_, i) => `<a href="f${i}.png">f${i}</a>`).join("\n"));
  const pageFiles = new Set(["/index.html", "/player.js", "/quintora.js", "/quintora.wasm", "/output-worklet.js",
                             "/fonts/LiberationSans-Regular.ttf"]);
  const server = await pythonServer(site);
  const address = `http://127.0.0.1:${server.port}/index.html?nolauncher=1&windowed=1&sound=0`;
  try {
    const cases = [
      { name: "listing", mag: "issues/Menu%20Issue/", folder: "/issues/Menu%20Issue" },
      { name: "listing_without_slash", mag: "issues/Menu%20Issue", folder: "/issues/Menu%20Issue" },
      { name: "listing_linking_out", mag: "issues/linked/", folder: "/issues/linked" },
      { name: "manifest_naming_out", mag: "issues/manifested/", folder: "/issues/manifested" },
      { name: "file_too_large", mag: "issues/large/", folder: "/issues/large",
        warns: "left out of the folder: data/huge.bin is larger than 536870912 bytes" },
    ];
    for (const { name, mag, folder: inside, warns } of cases) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1024, height: 768 });
      const warnings = [];
      page.on("console", (message) => { if (message.type() === "warn") warnings.push(message.text()); });
      const outside = [];
      page.on("request", (request) => {
        const url = new URL(request.url());
        if (url.protocol === "data:") return;
        const own = url.host === `127.0.0.1:${server.port}` &&
                    (pageFiles.has(url.pathname) || url.pathname.startsWith("/golden/") ||
                     url.pathname === inside || url.pathname.startsWith(`${inside}/`));
        if (!own) outside.push(url.href);
      });
      await page.goto(`${address}&mag=${mag}`);
      report(`mag_folder_${name}_starts`, await startedOn(page), `?mag=${mag} started the magazine`);
      await pause(300);
      await menuStage(page, "1_menu", menuSamples);
      report(`mag_folder_${name}_confined`, outside.length === 0,
             outside.length ? `fetched ${outside.join(" ")}` : `every request stayed in ${inside} or the page`);
      if (warns) report(`mag_folder_${name}_warned`, warnings.includes(warns), warnings.join("; ") || "no warning");
      await page.close();
    }
    const refusals = [
      { name: "without_magazine", mag: "issues/notes/", says: "folder holds no magazine" },
      { name: "with_too_many_files", mag: "issues/crowded/", says: "issues/crowded/ holds more than 65535 files" },
    ];
    for (const { name, mag, says } of refusals) {
      const page = await browser.newPage();
      const fetched = [];
      page.on("request", (request) => fetched.push(new URL(request.url()).pathname));
      await page.goto(`${address}&mag=${mag}`);
      const said = await statusSays(page, says);
      const files = fetched.filter((path) => path.startsWith(`/${mag}`) && !path.endsWith("/") &&
                                             !path.endsWith("/manifest.json"));
      report(`mag_folder_${name}_said`, said && (name !== "with_too_many_files" || files.length === 0),
             `${await page.evaluate(() => document.getElementById("status")?.textContent)}; ` +
             `fetched ${files.length} of its files`);
      await page.close();
    }
    await givenFolders(browser, address, issues);
  } finally {
    server.stop();
    rmSync(site, { recursive: true, force: true });
  }
}

// A folder the reader gives the archive page: dropped as files that carry their paths in the folder,
// dropped as a folder of the file system, or chosen with the folder picker, each plays the menu; a
// dropped folder without a magazine says so.
async function givenFolders(browser, address, issues) {
  const openPage = async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(address);
    await page.waitForSelector("#pickFolder", { timeout: 30000 });
    return page;
  };
  // Files built in the page, each with its path in the folder, as a drop from a folder's listing gives.
  const dropFiles = (page, files) => page.evaluate((given) => {
    const transfer = new DataTransfer();
    for (const [path, base64] of Object.entries(given)) {
      const file = new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], path.split("/").pop());
      Object.defineProperty(file, "webkitRelativePath", { value: path });
      transfer.items.add(file);
    }
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, cancelable: true }));
  }, files);
  const asGiven = (folderName, files) => Object.fromEntries(Object.entries(files).map(
    ([path, contents]) => [`${folderName}/${path}`, Buffer.from(contents).toString("base64")]));
  const menuFiles = Object.fromEntries(["data/Quintora.ZRK", "img/menu.png", "img/read.png", "img/quit.png",
    "data/page.png"].map((path) => [path, readFileSync(join(issues, "Menu Issue", path))]));

  let page = await openPage();
  await dropFiles(page, asGiven("Menu Issue", menuFiles));
  report("drop_folder_files_starts", await startedOn(page), "the dropped files of a folder started the magazine");
  await pause(300);
  await menuStage(page, "1_menu", menuSamples);
  await page.close();

  // The browser's own drop of a folder of the file system, which the page walks through its entries.
  page = await openPage();
  const session = await page.createCDPSession();
  const data = { items: [], files: [join(issues, "Menu Issue")], dragOperationsMask: 1 };
  for (const type of ["dragEnter", "dragOver", "drop"]) {
    await session.send("Input.dispatchDragEvent", { type, x: 512, y: 384, data });
  }
  report("drop_folder_entries_starts", await startedOn(page), "the dropped folder started the magazine");
  await pause(300);
  await menuStage(page, "1_menu", menuSamples);
  await page.close();

  page = await openPage();
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#pickFolder")]);
  await chooser.accept([join(issues, "Menu Issue")]);
  report("pick_folder_starts", await startedOn(page), "the chosen folder started the magazine");
  await pause(300);
  await menuStage(page, "1_menu", menuSamples);
  await page.close();

  page = await openPage();
  await dropFiles(page, asGiven("notes", { "readme.txt": "no magazine in here" }));
  const said = await statusSays(page, "folder holds no magazine");
  report("drop_folder_without_magazine_said", said, await page.evaluate(() => document.getElementById("status")?.textContent));
  await page.close();
}

// Everything the installed tree serves; a missing tree fails every check it would have made as one.
async function installedPlayer(browser) {
  if (!installedPage || !existsSync(join(installedPage, "index.html"))) {
    report("installed_player", false, `no browser player is installed under ${installed}/share/quintora/web`);
    return;
  }
  await exportedWeb(browser);
  await servedFolders(browser);
}

// ---- The joystick: the Gamepad API with a scripted gamepad ----------------------------------------------

// The menu fixture with the stick and its two buttons alone, which have no keyboard target: the stick
// scans to the first button, button 0 opens the article and button 1 goes back. The gamepad connects
// after the magazine started. The scripted gamepad answers each reading
// with the next of the states queued for it, and rests between them, so every push lasts one poll.
async function gamepad(page) {
  const site = menuSite();
  const { server: siteServer, port: sitePort } = await serve(site);
  try {
    await page.evaluateOnNewDocument(() => {
      window.quintoraPadStates = [];
      const pad = (x, y, button0, button1) => ({
        connected: true, axes: [x, y, 0], buttons: [{ pressed: button0 }, { pressed: button1 }],
      });
      // No gamepad until the test connects one, as a browser shows none before its first button press.
      window.quintoraPadConnected = false;
      navigator.getGamepads = () =>
        (window.quintoraPadConnected ? [window.quintoraPadStates.shift() ?? pad(0, 0, false, false)] : [null]);
      window.quintoraPad = pad;
    });
    await page.goto(`http://127.0.0.1:${sitePort}/index.html?nolauncher=1&windowed=1&sound=0`);
    await page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 });
    await pause(300);
    // Queues the states (as [x, y, button0, button1]), each followed by one at rest, and waits until the
    // player has read them all and drawn what they did.
    const play = async (...states) => {
      await page.evaluate((queued) => {
        for (const state of queued) {
          window.quintoraPadStates.push(window.quintoraPad(...state), window.quintoraPad(0, 0, false, false));
        }
      }, states);
      await page.waitForFunction(() => window.quintoraPadStates.length === 0, { timeout: 10000 });
      await pause(600);
    };
    const plain = (await menuFrame(page, null)).pixels;
    await page.evaluate(() => { window.quintoraPadConnected = true; });
    await play([0, 1, false, false]);  // down: the keyboard scan selects "read", which is outlined
    const outlined = changedColumns(plain, (await menuFrame(page, null)).pixels, 294);
    await play([0, 0, true, false]);  // button 0 submits it: the article opens and its timer scrolls it
    const article = await canvasPixel(page, 320, 240);
    await play([0, 0, false, true]);  // button 1 goes back
    const back = await canvasPixel(page, 320, 240);
    const bands = [kBand1, kBand2, kBand3].map((band) => band.join());
    report("gamepad_drives_the_menu", outlined > 100 && bands.includes(article.join()) &&
           back.join() === kMenu.join(),
           `${outlined} columns of read's top edge outlined, the article showed ${article}, back ${back}`);
  } finally {
    siteServer.close();
    rmSync(site, { recursive: true, force: true });
  }
}

// ---- Execute ---------------------------------------------------------------------------------------------

// Execute opens a file of the magazine in a new tab, under its own address, and nothing outside the
// magazine: not the page beside it, not a file of the machine, not a file that is not there.
async function execute(page) {
  const site = magazineSite({
    "data/Quintora.ZRK": '<?xml version="1.0" encoding="UTF-8"?>\n<magazine>\n' +
      '  <item name="open" x="100" y="100" w="200" h="100" cx="0" cy="0" onSubmit="Execute ..\\index.html; ' +
      'Execute /etc/passwd; Execute data\\missing.txt; Execute data; Execute data\\note #1.txt"/>\n</magazine>\n',
    "data/note #1.txt": "a note of the magazine\n",
  });
  const { server: siteServer, port: sitePort } = await serve(site);
  try {
    await page.evaluateOnNewDocument(() => {
      window.quintoraOpened = [];
      window.open = (address) => { window.quintoraOpened.push(address); return null; };
    });
    await page.goto(`http://127.0.0.1:${sitePort}/index.html?nolauncher=1&windowed=1&sound=0`);
    await page.waitForFunction(() => document.body.dataset.phase === "magazine", { timeout: 30000 });
    await pause(200);
    await page.keyboard.press("Enter");
    await pause(300);
    const opened = await page.evaluate(async () => {
      const served = await Promise.all(window.quintoraOpened.map(async (address) => {
        const response = await fetch(address);
        return response.ok ? (await response.text()).trim() : `status ${response.status}`;
      }));
      return { addresses: window.quintoraOpened, served };
    });
    report("execute_opens_magazine_files_only",
           opened.addresses.join() === "data/note%20%231.txt" && opened.served.join() === "a note of the magazine",
           `opened ${JSON.stringify(opened.addresses)}, served ${JSON.stringify(opened.served)}`);
  } finally {
    siteServer.close();
    rmSync(site, { recursive: true, force: true });
  }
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
  await launcher(page);
  await menu(page);
  await outsideData(page);
  await archivePage(browser);
  await installedPlayer(browser);
  await demo(page);
  await execute(await browser.newPage());
  await gamepad(await browser.newPage());
  await soundOutput();
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
