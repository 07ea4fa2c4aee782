// The browser test: headless Chromium (driven by puppeteer-core) loads the scene fixtures page of a built
// web folder and checks that every fixture matches its golden image. Usage: node test.mjs DIR. Prints one
// line per fixture and a closing "N passed, N failed" line; the exit code is 0 only when all passed.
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
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium", args });
let passed = 0, failed = 0;
try {
  const page = await browser.newPage();
  page.on("console", (message) => { if (message.type() === "error") console.error(`page: ${message.text()}`); });
  page.on("pageerror", (error) => console.error(`page: ${error.message}`));
  await page.goto(`http://127.0.0.1:${port}/tests/scenes.html`);
  await page.waitForFunction(() => window.sceneResults !== undefined, { timeout: 30000 });
  const results = await page.evaluate(() => window.sceneResults);
  for (const result of results) {
    const ok = result.drawn && result.golden && result.differing >= 0 && result.differing <= allowedDiffering;
    const detail = result.error ?? `${result.differing} pixels differ, largest channel difference ${result.largest}`;
    if (pending.has(result.name)) {
      console.log(`pending ${result.name}: ${detail}`);
    } else if (ok) {
      ++passed;
      console.log(`ok ${result.name}: ${detail}`);
    } else {
      ++failed;
      console.log(`FAILED ${result.name}: ${detail}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
