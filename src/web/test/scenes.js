// Draws every scene fixture and compares the top-left corner of the canvas with the desktop build's
// golden image of the same name. window.sceneResults holds one entry per fixture when all are done.
"use strict";

// The fixtures, with the size of the corner the desktop test compares.
const fixtures = [
  { name: "scene_images", width: 128, height: 96 },
  { name: "scene_tree", width: 128, height: 96 },
  { name: "scene_clip", width: 128, height: 96 },
  { name: "scene_outline_all", width: 128, height: 96 },
  { name: "scene_text", width: 128, height: 128 },
];

// A channel may differ by this much (blending and modulation round differently on the GPU).
const channelTolerance = 2;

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

// Counts the pixels whose channels differ from the golden image by more than the tolerance.
function compare(actual, expected) {
  let differing = 0, largest = 0;
  for (let i = 0; i < expected.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(actual[i + c] - expected[i + c]));
    largest = Math.max(largest, worst);
    if (worst > channelTolerance) ++differing;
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
    results.push({ name: fixture.name, drawn, golden: true, ...compare(actual, expected.pixels) });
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
    runFixtures().catch((error) => { window.sceneResults = [{ name: "page", error: String(error) }]; });
  },
};
