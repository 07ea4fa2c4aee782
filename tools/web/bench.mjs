// The browser benchmarks, each printing its figure and its ratio to the target:
//   - a frame of 1,000 blended 64 x 64 sprites through the WebGL2 device, against the desktop's figure
//     for the same frame (bench_gfx's batch_ms, run here for the comparison); target at most 1.5 x;
//   - page load to the demo's first page: from the start of the navigation to the first frame that the
//     frame loop draws, in a fresh browser profile each time; target within 2 s;
//   - navigation to the demo's start by ?mag= with its files in a zip beside the page, and in a folder
//     with its manifest.json, each against the page built with the demo; target at most 1.2 x;
//   - the transferred size of the demo page: every response the page asked for, compressed with gzip -9
//     as a server would send it; target for the code (html, scripts, wasm) under 3 MB.
// Usage: node bench.mjs DIR BENCH_GFX, where DIR is a built web folder holding the demo and BENCH_GFX the
// desktop benchmark. puppeteer-core comes from the folder QUINTORA_NODE_MODULES names.
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, realpathSync, rmSync, statSync, symlinkSync, writeFileSync }
  from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "./serve.mjs";
import { zipFile } from "./zip.mjs";

const modules = process.env.QUINTORA_NODE_MODULES ?? "build-web/deps/npm/node_modules";
const puppeteer = createRequire(resolve(modules, "resolve.js"))("puppeteer-core");
const [folder = "build-web", benchGfx = "build/bench/bench_gfx"] = process.argv.slice(2);
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const megabytes = (bytes) => (bytes / 1e6).toFixed(2);
let failures = 0;

function result(name, figure, ratio, target) {
  console.log(`${name}: ${figure}; ${ratio.toFixed(2)} of the target (${target})${ratio > 1 ? ", OVER IT" : ""}`);
}

// The desktop's milliseconds for the same frame, from its own benchmark.
function nativeFrameMs() {
  const report = join(mkdtempSync(join(tmpdir(), "quintora-bench-")), "gfx.json");
  const run = spawnSync(benchGfx, ["--benchmark_filter=BM_Frame1000Sprites", `--benchmark_out=${report}`,
                                   "--benchmark_out_format=json"], {
    encoding: "utf8",
    env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_RENDER_DRIVER: "software" },
  });
  try {
    const [benchmark] = JSON.parse(readFileSync(report, "utf8")).benchmarks;
    if (typeof benchmark?.batch_ms === "number") return benchmark.batch_ms;
    console.error(`${benchGfx} gave no figure: ${benchmark?.error_message ?? run.stderr}`);
    return null;
  } catch {
    console.error(`${benchGfx} gave no figure: ${run.stderr}`);
    return null;
  } finally {
    rmSync(dirname(report), { recursive: true, force: true });
  }
}

async function spriteFrame(browser, port) {
  const native = nativeFrameMs();
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/bench/sprites.html`);
  await page.waitForFunction(() => window.spriteFrameMs !== undefined, { timeout: 60000 });
  const web = await page.evaluate(() => window.spriteFrameMs);
  await page.close();
  if (native === null || !(web > 0)) {
    ++failures;
    console.log(`web_sprite_frame: no figure (browser ${web}, desktop ${native})`);
    return;
  }
  result("web_sprite_frame", `${web.toFixed(2)} ms a frame of 1,000 sprites in the browser, ${native.toFixed(2)} ms ` +
         `on the desktop: ${(web / native).toFixed(2)} x`, web / native / 1.5, "at most 1.5 x the desktop");
}

// A copy of the built demo page whose document also holds an item that notes the first frame: its Load
// event starts a timer that runs in the first iteration of the frame loop, just before that frame is
// drawn, and plays an effect that does not exist, whose error line the page prints at once.
const marker = "bench-first-page-shown";
function firstPageFolder() {
  const out = join(folder, "bench", "first-page");
  rmSync(out, { recursive: true, force: true });
  mkdirSync(join(out, "data"), { recursive: true });
  for (const name of readdirSync(folder)) {
    if (/\.(html|js|wasm)$/.test(name) || name === "fonts") symlinkSync(join("..", "..", name), join(out, name));
  }
  for (const name of readdirSync(join(folder, "data"))) {
    if (name !== "Quintora.ZRK") symlinkSync(join("..", "..", "..", "data", name), join(out, "data", name));
  }
  const text = readFileSync(join(folder, "data", "Quintora.ZRK"), "latin1");
  const end = text.lastIndexOf("</");
  const item = `<item name="benchFirstPage" onLoad="SetTimer benchFirstPage 0 1 PlaySfx ${marker}"/>\n`;
  writeFileSync(join(out, "data", "Quintora.ZRK"), text.substring(0, end) + item + text.substring(end), "latin1");
  const files = [];
  const walk = (dir) => readdirSync(join(out, dir)).sort().forEach((name) => {
    const path = `${dir}/${name}`;
    if (statSync(join(out, path)).isDirectory()) walk(path); else files.push(path);
  });
  walk("data");
  writeFileSync(join(out, "manifest.json"), JSON.stringify(files));
  return "bench/first-page";
}

// Milliseconds from the navigation to the first page, and the files the page fetched.
async function loadOnce(browser, address) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const fetched = [];
  page.on("response", (response) => fetched.push(new URL(response.url()).pathname));
  await page.evaluateOnNewDocument((text) => {
    for (const kind of ["log", "error"]) {
      const original = console[kind];
      console[kind] = (...parts) => {
        if (window.firstPageMs === undefined && String(parts[0]).includes(text)) window.firstPageMs = performance.now();
        original.apply(console, parts);
      };
    }
  }, marker);
  await page.goto(address);
  await page.waitForFunction(() => window.firstPageMs !== undefined, { timeout: 30000 });
  const ms = await page.evaluate(() => window.firstPageMs);
  await context.close();
  return { ms, fetched };
}

async function firstPage(browser, port) {
  const base = firstPageFolder();
  const runs = [];
  // Without the launcher, which would wait for the reader; sound stays on for the marker's effect.
  const address = `http://127.0.0.1:${port}/${base}/index.html?nolauncher=1&windowed=1`;
  for (let i = 0; i < 5; ++i) runs.push(await loadOnce(browser, address));
  const times = runs.map((run) => run.ms).sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  result("web_first_page", `${Math.round(median)} ms from navigation to the demo's first page (median of ` +
         `${times.length}, fastest ${Math.round(times[0])})`, median / 2000, "within 2 s");

  return runs[0].fetched.map((path) => decodeURIComponent(path).substring(base.length + 2));
}

// Milliseconds from the navigation to the start of the magazine (the page's phase "magazine", set when
// its first page is about to be drawn), without the launcher.
async function startOnce(browser, address) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.evaluateOnNewDocument(() => {
    new MutationObserver(() => {
      if (window.startedMs === undefined && document.body?.dataset.phase === "magazine") {
        window.startedMs = performance.now();
      }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-phase"] });
  });
  await page.goto(address);
  await page.waitForFunction(() => window.startedMs !== undefined, { timeout: 30000 });
  const ms = await page.evaluate(() => window.startedMs);
  await context.close();
  return ms;
}

// The demo by ?mag= with its files in one zip beside the page, and as a folder with its manifest.json
// (which the page packs and unpacks like a zip), each against the page built with the demo.
async function startByMag(browser, port) {
  const files = JSON.parse(readFileSync(join(folder, "manifest.json"), "utf8"));
  const members = Object.fromEntries(files.map((path) => [path, readFileSync(realpathSync(join(folder, path)))]));
  writeFileSync(join(folder, "bench", "demo.zip"), zipFile(members));
  const demoFolder = join(folder, "bench", "demo-folder");
  rmSync(demoFolder, { recursive: true, force: true });
  for (const [path, contents] of Object.entries(members)) {
    mkdirSync(dirname(join(demoFolder, path)), { recursive: true });
    writeFileSync(join(demoFolder, path), contents);
  }
  writeFileSync(join(demoFolder, "manifest.json"), JSON.stringify(files));
  const median = async (address) => {
    const times = [];
    for (let i = 0; i < 5; ++i) times.push(await startOnce(browser, address));
    return times.sort((a, b) => a - b)[2];
  };
  const page = `http://127.0.0.1:${port}/index.html?nolauncher=1&sound=0`;
  const builtIn = await median(page);
  for (const [name, mag] of [["zip", "bench/demo.zip"], ["folder", "bench/demo-folder/"]]) {
    const given = await median(`${page}&mag=${mag}`);
    result(`web_start_by_${name}`, `${Math.round(given)} ms from navigation to the demo's start by ?mag= ${name}, ` +
           `${Math.round(builtIn)} ms on the page built with it (medians of 5): ${(given / builtIn).toFixed(2)} x`,
           given / builtIn / 1.2, "at most 1.2 x the built-in page");
  }
}

function pageSize(fetched) {
  let code = 0, codeRaw = 0, all = 0;
  for (const path of new Set(fetched)) {
    const file = join(folder, path === "" ? "index.html" : path);
    let bytes;
    try {
      bytes = readFileSync(realpathSync(file));
    } catch {
      continue;
    }
    const sent = gzipSync(bytes, { level: 9 }).length;
    all += sent;
    if (/\.(html|m?js|wasm)$/.test(file)) {
      code += sent;
      codeRaw += bytes.length;
    }
  }
  result("web_page_size", `code ${megabytes(code)} MB compressed (${megabytes(codeRaw)} MB as built), the whole ` +
         `page with the magazine ${megabytes(all)} MB compressed`, code / 3e6, "code under 3 MB compressed");
}

const { server, port } = await serve(folder);
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
              "--autoplay-policy=no-user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium", args });
try {
  await startByMag(browser, port);
  await spriteFrame(browser, port);
  pageSize(await firstPage(browser, port));
} finally {
  await browser.close();
  server.close();
}
process.exit(failures === 0 ? 0 : 1);
