// Draws every scene fixture and compares the top-left corner of the canvas with the desktop build's
// golden image of the same name. window.sceneResults holds one entry per fixture when all are done.
"use strict";

// The fixtures, with the size of the corner the desktop test compares and the areas of TrueType text in
// it, as [x, y, width, height]: the outline labels of "logo", "box" and "kid", the text visual's lines.
const fixtures = [
  { name: "scene_images", width: 128, height: 96 },
  { name: "scene_tree", width: 128, height: 96 },
  { name: "scene_clip", width: 128, height: 96 },
  { name: "scene_outline_all", width: 128, height: 96, text: [[18, 21, 20, 12], [68, 21, 20, 12], [72, 31, 20, 12]] },
  { name: "scene_text", width: 128, height: 128 },
  { name: "scene_text_visual", width: 128, height: 96, text: [[0, 0, 128, 96]] },
];

// A channel may differ by this much (blending and modulation round differently on the GPU).
const channelTolerance = 2;
// The browser's rasteriser smooths glyphs other than the desktop's font library does, so TrueType text
// only has to match within a pixel: each of its pixels must be within this much of a pixel at most one
// pixel away in the other image, both ways. Text a pixel or more off, in another colour or missing is
// still far beyond it.
const textTolerance = 64;

// The 16 x 8 picture of the desktop tests: red, green, blue and yellow quadrants, white marker at (0, 0).
function quadImage() {
  const width = 16, height = 8;
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const colour = y < 4 ? (x < 8 ? [255, 0, 0] : [0, 255, 0]) : (x < 8 ? [0, 0, 255] : [255, 255, 0]);
      rgba.set([...colour, 255], (y * width + x) * 4);
    }
  }
  rgba.set([255, 255, 255, 255], 0);
  return { width, height, rgba };
}

function pixelsOf(source, width, height) {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d", { willReadFrequently: true });
  context.drawImage(source, 0, 0);
  return context.getImageData(0, 0, width, height).data;
}

async function golden(name) {
  const response = await fetch(`golden/${name}.png`);
  if (!response.ok) return null;
  const bitmap = await createImageBitmap(await response.blob(),
                                         { premultiplyAlpha: "none", colorSpaceConversion: "none" });
  return { width: bitmap.width, height: bitmap.height, pixels: pixelsOf(bitmap, bitmap.width, bitmap.height) };
}

function channelDifference(a, i, b, j) {
  return Math.max(Math.abs(a[i] - b[j]), Math.abs(a[i + 1] - b[j + 1]), Math.abs(a[i + 2] - b[j + 2]));
}

// Whether the pixel (x, y) of `a` is within the text tolerance of a pixel of `b` at most one pixel away.
function nearby(a, b, x, y, width, height) {
  for (let dy = -1; dy <= 1; ++dy) {
    for (let dx = -1; dx <= 1; ++dx) {
      const nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      if (channelDifference(a, (y * width + x) * 4, b, (ny * width + nx) * 4) <= textTolerance) return true;
    }
  }
  return false;
}

// Counts the pixels whose channels differ from the golden image by more than the tolerance, and that are
// not text matching within a pixel.
function compare(actual, expected, fixture) {
  const inText = (x, y) => (fixture.text ?? []).some(([left, top, w, h]) =>
    x >= left && y >= top && x < left + w && y < top + h);
  let differing = 0, largest = 0;
  for (let i = 0; i < expected.length; i += 4) {
    const worst = channelDifference(actual, i, expected, i);
    if (worst <= channelTolerance) continue;
    const x = (i / 4) % fixture.width, y = Math.floor(i / 4 / fixture.width);
    if (inText(x, y) && nearby(actual, expected, x, y, fixture.width, fixture.height) &&
        nearby(expected, actual, x, y, fixture.width, fixture.height)) continue;
    largest = Math.max(largest, worst);
    ++differing;
  }
  return { differing, largest };
}

async function runFixtures() {
  const results = [];
  const canvas = document.getElementById("canvas");
  for (const fixture of fixtures) {
    const drawn = Module.ccall("drawFixture", "number", ["string"], [fixture.name]) === 1;
    const expected = await golden(fixture.name);
    if (!drawn || !expected || expected.width !== fixture.width || expected.height !== fixture.height) {
      results.push({ name: fixture.name, drawn, golden: !!expected, differing: -1 });
      continue;
    }
    const actual = pixelsOf(canvas, fixture.width, fixture.height);
    results.push({ name: fixture.name, drawn, golden: true, ...compare(actual, expected.pixels, fixture) });
  }
  window.sceneResults = results;
}

// The scripts load in order, so the module starts only after the face: the outline labels need it.
var Module = {
  preRun: [() => {
    addRunDependency("face");
    const face = new FontFace("QuintoraSans", "url(../fonts/LiberationSans-Regular.ttf)");
    face.load().then((loaded) => document.fonts.add(loaded)).finally(() => removeRunDependency("face"));
  }],
  quintoraImages: new Map([["quad.png", quadImage()]]),
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onRuntimeInitialized: () => {
    // The texture cache finds a picture through the content source before it asks for its pixels: an
    // empty file stands for the decoded picture there.
    Module.FS.writeFile("quad.png", new Uint8Array(0));
    runFixtures().catch((error) => { window.sceneResults = [{ name: "page", error: String(error) }]; });
  },
};
