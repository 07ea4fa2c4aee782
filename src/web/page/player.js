// Starts the player: loads the module, whose main shows the launcher, and meanwhile fetches every file the
// manifest lists and decodes the pictures and the wav, mp3 and flac sounds with the browser. The module's
// loading screen follows the files as they arrive and, once all are in, has them written into its file
// system under /magazine, builds the scene and starts the frame loop.
"use strict";

const imageTypes = /\.(png|jpe?g|bmp|gif|webp)$/i;
// Sampled sounds the browser decodes (Ogg Vorbis and tracker modules the module decodes itself).
const soundTypes = /\.(wav|mp3|flac)$/i;

// The sample rate a WAV or FLAC header gives, or 0: the browser decodes at the rate it is asked for, and
// the player counts positions at the file's own rate.
function headerRate(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const text = (at, length) => String.fromCharCode(...bytes.subarray(at, at + length));
  if (bytes.length >= 12 && text(0, 4) === "RIFF" && text(8, 4) === "WAVE") {
    for (let at = 12; at + 16 <= bytes.length; at += 8 + view.getUint32(at + 4, true) + (view.getUint32(at + 4, true) & 1)) {
      if (text(at, 4) === "fmt ") return view.getUint32(at + 12, true);
    }
  }
  if (bytes.length >= 26 && text(0, 4) === "fLaC") return (view.getUint32(18) >>> 12) & 0xFFFFF;
  return 0;
}

// Decodes a whole sound into at most two interleaved channels; null when the browser cannot.
async function decodeSound(bytes) {
  const rate = headerRate(bytes) || 44100;
  const context = new OfflineAudioContext(1, 1, rate);
  try {
    const buffer = await context.decodeAudioData(bytes.slice().buffer);
    const channels = Math.min(buffer.numberOfChannels, 2);
    const samples = new Float32Array(buffer.length * channels);
    for (let c = 0; c < channels; ++c) {
      const plane = buffer.getChannelData(c);
      for (let i = 0; i < buffer.length; ++i) samples[i * channels + c] = plane[i];
    }
    return { rate: buffer.sampleRate, channels, samples };
  } catch {
    return null;
  }
}

// Decodes with WebGL so that the pixels come back exactly as the file holds them: a 2D canvas keeps
// premultiplied colour and would round translucent pixels.
function makeDecoder() {
  const gl = new OffscreenCanvas(1, 1).getContext("webgl2");
  const texture = gl.createTexture();
  const framebuffer = gl.createFramebuffer();
  return (bitmap) => {
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    const rgba = new Uint8Array(bitmap.width * bitmap.height * 4);
    gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
    return { width: bitmap.width, height: bitmap.height, rgba };
  };
}

// The face of the 12 px and 8 px fonts; the module draws text only with a loaded face.
async function loadFace(address) {
  const face = new FontFace("QuintoraSans", `url(${address})`);
  document.fonts.add(await face.load());
}

// The magazine as it arrives: `arrived` of `total` files so far; `files`, `contents`, `images` and
// `sounds` once all are in, or `error` when it cannot be loaded.
const magazine = { arrived: 0, total: 0 };

// ---- Where the magazine comes from ----
// The address in ?mag= (a zip, or a folder on the same origin with its manifest.json), else the page's
// own manifest (a page built with its magazine) or magazine.zip beside it, else a zip the reader drops
// onto the page or chooses.
const query = new URLSearchParams(location.search);
const isZip = (bytes) => bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4B &&
                         ((bytes[2] === 3 && bytes[3] === 4) || (bytes[2] === 5 && bytes[3] === 6));

// Resolves with the bytes of the first zip the reader drops or picks; other files are refused at once.
function chooseArchive() {
  return new Promise((resolve) => {
    const panel = document.createElement("div");
    panel.id = "choose";
    panel.innerHTML = "<p>Drop a magazine's zip onto the page, or choose one:</p>" +
                      "<input id=\"pick\" type=\"file\" accept=\".zip,application/zip\"><p id=\"refusal\"></p>";
    document.body.appendChild(panel);
    const take = async (file) => {
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (!isZip(bytes)) {
        panel.querySelector("#refusal").textContent = `${file.name} is no zip archive, so it holds no magazine.`;
        return;
      }
      panel.remove();
      resolve(bytes);
    };
    panel.querySelector("#pick").addEventListener("change", (event) => take(event.target.files[0]));
    window.addEventListener("dragover", (event) => event.preventDefault());
    window.addEventListener("drop", (event) => {
      event.preventDefault();
      if (document.getElementById("choose")) take(event.dataTransfer.files[0]);
    });
  });
}

// { archive: bytes } or { base, files } for a folder whose files lie below the address `base`.
async function findMagazine() {
  const address = query.get("mag");
  if (address) {
    const url = new URL(address, location.href);
    if (url.origin !== location.origin) throw new Error(`${address} is not on this page's own site`);
    if (!url.pathname.endsWith("/")) {
      const response = await fetch(url);
      if (!response.ok) throw new Error(`${address} could not be fetched (${response.status})`);
      const bytes = new Uint8Array(await response.arrayBuffer());
      if (isZip(bytes)) return { archive: bytes };
      url.pathname += "/";
    }
    const listing = await fetch(new URL("manifest.json", url));
    if (!listing.ok) throw new Error(`${address} is neither a zip nor a folder with a manifest.json`);
    return { base: url.href, files: await listing.json() };
  }
  const own = await fetch("manifest.json");
  if (own.ok) return { base: "", files: await own.json() };
  // A folder written by `quintora --export-web` from a zip holds it as magazine.zip.
  const packed = await fetch("magazine.zip");
  if (packed.ok) {
    const bytes = new Uint8Array(await packed.arrayBuffer());
    if (isZip(bytes)) return { archive: bytes };
  }
  return { archive: await chooseArchive() };
}

// Unpacks a zip in the module (libzip, with the desktop's refusals) and lists its files.
async function unpack(bytes) {
  await runtimeReady;
  const fs = window.Module.FS;
  fs.writeFile("/archive.zip", bytes);
  const result = JSON.parse(window.Module.ccall("quintora_unpack_archive", "string", ["string", "string"],
                                                ["/archive.zip", "/unpacked"]));
  fs.unlink("/archive.zip");
  if (result.error) throw new Error(`this file holds no magazine: ${result.error}`);
  result.refused.forEach((message) => console.warn(`left out of the archive: ${message}`));
  return result.files;
}

let runtimeReady = null;

async function loadMagazine() {
  const found = await findMagazine();
  const files = found.archive ? await unpack(found.archive) : found.files;
  const read = found.archive ? async (path) => window.Module.FS.readFile(`/unpacked/${path}`) : async (path) => {
    // Each part escaped: a "#" or "?" in a file's name is part of the name, not of the address.
    const response = await fetch(found.base + path.split("/").map(encodeURIComponent).join("/"));
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  };
  magazine.total = files.length;
  const decode = makeDecoder();
  const images = new Map();
  const sounds = new Map();
  const contents = await Promise.all(files.map(async (path) => {
    const bytes = await read(path);
    if (!bytes) return null;
    if (imageTypes.test(path)) {
      try {
        const bitmap = await createImageBitmap(new Blob([bytes]),
                                               { premultiplyAlpha: "none", colorSpaceConversion: "none" });
        images.set(path, decode(bitmap));
        bitmap.close();
      } catch {
        // Not a picture the browser reads: the player fails to load it, as the desktop one would.
      }
    }
    if (soundTypes.test(path)) {
      const sound = await decodeSound(bytes);
      if (sound) sounds.set(path, sound);
    }
    ++magazine.arrived;
    return bytes;
  }));
  Object.assign(magazine, { files, contents, images, sounds });
}

// The module's view of the download: the share of the files in, 0-65535, while they arrive; 65536 once
// they are written under /magazine; -1 when the magazine cannot be loaded.
function magazineProgress() {
  if (magazine.error) return -1;
  if (!magazine.files) return magazine.total > 0 ? Math.floor(65535 * magazine.arrived / magazine.total) : 0;
  if (!magazine.installed) {
    const fs = window.Module.FS;
    fs.mkdir("/magazine");
    magazine.files.forEach((path, i) => {
      if (!magazine.contents[i]) return;
      const slash = path.lastIndexOf("/");
      if (slash > 0) fs.mkdirTree(`/magazine/${path.substring(0, slash)}`);
      fs.writeFile(`/magazine/${path}`, magazine.contents[i]);
    });
    window.Module.quintoraImages = magazine.images;
    window.Module.quintoraSounds = magazine.sounds;
    magazine.contents = null;
    magazine.installed = true;
  }
  return 65536;
}

function startModule() {
  let runtimeStarted;
  runtimeReady = new Promise((resolve) => { runtimeStarted = resolve; });
  window.Module = {
    canvas: document.getElementById("canvas"),
    quintoraProgress: magazineProgress,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onRuntimeInitialized: () => {
      document.getElementById("status")?.remove();
      runtimeStarted();
    },
    // Sound was made after the launcher's confirmation, the gesture that lets a page start it.
    quintoraSoundReady: () => resumeSound(),
    // The magazine starts: the launcher's overlay goes.
    quintoraStarted: () => {
      document.getElementById("launcher")?.remove();
      document.body.dataset.phase = "magazine";
    },
    // ExitApp: the run is over; the last picture stays under a note saying so.
    quintoraEnded: () => {
      document.title = "Quintora (ended)";
      (window.Module.quintoraAudio ?? []).forEach((output) => output?.context.close());
      const note = document.createElement("div");
      note.id = "end";
      note.textContent = "The magazine has ended.";
      document.body.appendChild(note);
    },
  };
  // A page may only start sound after the reader has interacted with it.
  const resumeSound = () => (window.Module.quintoraAudio ?? []).forEach((output) => {
    if (output && output.context.state === "suspended") output.context.resume();
  });
  window.addEventListener("keydown", resumeSound);
  window.addEventListener("pointerdown", resumeSound);
  document.getElementById("canvas").addEventListener("contextmenu", (event) => event.preventDefault());
  const script = document.createElement("script");
  script.src = "quintora.js";
  document.body.appendChild(script);
}

// The launcher draws its labels with the face, so it is in before the module starts.
loadFace("fonts/LiberationSans-Regular.ttf").then(() => {
  startModule();
  return loadMagazine();
}).catch((error) => {
  magazine.error = error;
  const status = document.getElementById("status") ?? document.body.appendChild(document.createElement("div"));
  status.id = "status";
  status.textContent = `The magazine could not be loaded: ${error}`;
});
