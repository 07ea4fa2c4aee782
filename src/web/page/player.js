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
// The address in ?mag= (a zip, or a folder on the same origin: its manifest.json or else the listing the
// server gives for it), else the page's own manifest (a page built with its magazine) or magazine.zip
// beside it, else a zip or a folder the reader drops onto the page or chooses. A folder from elsewhere
// than the page's own build is packed into a zip in memory and unpacked like one, so that its names and
// sizes meet the same refusals and limits as an archive's.
const query = new URLSearchParams(location.search);
const isZip = (bytes) => bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4B &&
                         ((bytes[2] === 3 && bytes[3] === 4) || (bytes[2] === 5 && bytes[3] === 6));

// The archive limits of the module ({entries, totalBytes, entryBytes}), which a folder keeps to as well.
async function archiveLimits() {
  await runtimeReady;
  const limits = JSON.parse(window.Module.ccall("quintora_archive_limits", "string", [], []));
  // A zip without its 64-bit extension counts at most 65,535 entries.
  return { ...limits, entries: Math.min(limits.entries, 0xFFFF) };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

// The bytes of a zip that stores `files` ([{path, bytes}]) as they are, names in UTF-8.
function storedZip(files) {
  const encoder = new TextEncoder();
  const locals = [], centrals = [];
  let offset = 0, size = 0;
  for (const { path, bytes } of files) {
    let crc = 0xFFFFFFFF;
    for (let i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    const name = encoder.encode(path);
    const header = (central) => {
      const out = new Uint8Array((central ? 46 : 30) + name.length);
      const view = new DataView(out.buffer);
      const at = central ? 2 : 0;  // the central header has a "version made by" field first
      view.setUint32(0, central ? 0x02014B50 : 0x04034B50, true);
      view.setUint16(4, 20, true);
      if (central) view.setUint16(6, 20, true);
      view.setUint16(6 + at, 0x0800, true);  // the name is UTF-8
      view.setUint32(14 + at, (crc ^ 0xFFFFFFFF) >>> 0, true);
      view.setUint32(18 + at, bytes.length, true);
      view.setUint32(22 + at, bytes.length, true);
      view.setUint16(26 + at, name.length, true);
      if (central) view.setUint32(42, offset, true);
      out.set(name, central ? 46 : 30);
      return out;
    };
    locals.push(header(false), bytes);
    centrals.push(header(true));
    offset += 30 + name.length + bytes.length;
  }
  const directory = centrals.reduce((sum, part) => sum + part.length, 0);
  const end = new Uint8Array(22);
  const view = new DataView(end.buffer);
  view.setUint32(0, 0x06054B50, true);
  view.setUint16(8, files.length, true);
  view.setUint16(10, files.length, true);
  view.setUint32(12, directory, true);
  view.setUint32(16, offset, true);
  const zip = new Uint8Array(offset + directory + end.length);
  for (const part of [...locals, ...centrals, end]) {
    zip.set(part, size);
    size += part.length;
  }
  return zip;
}

// What a folder file's read(cap) gives for a file longer than `cap` bytes, which is read no further.
const kPastCap = Symbol("past the cap");

// Reads a folder's files ([{path, size (where known), read(cap)}], read giving the bytes, kPastCap, or null
// when the file cannot be read) a few at a time, within the limits, and packs them into a zip.
async function packFolder(files) {
  const limits = await archiveLimits();
  if (files.length > limits.entries) throw new Error(`the folder has more than ${limits.entries} files`);
  const read = [];
  const encoder = new TextEncoder();
  let next = 0, total = 0;
  const tooLarge = (path) => console.warn(`left out of the folder: ${path} is larger than ${limits.entryBytes} bytes`);
  const overTotal = () => new Error(`the folder holds more than ${limits.totalBytes} bytes`);
  const worker = async () => {
    while (next < files.length) {
      const file = files[next++];
      // A zip's name field holds at most 65,535 bytes.
      if (encoder.encode(file.path).length > 0xFFFF) {
        console.warn("left out of the folder: a file whose path is longer than 65535 bytes");
        continue;
      }
      if (file.size > limits.entryBytes) {
        tooLarge(file.path);
        continue;
      }
      // Past the rest of the total a file is read only far enough to tell.
      const cap = Math.min(limits.entryBytes, limits.totalBytes - total);
      const bytes = await file.read(cap);
      if (bytes === null) {
        console.warn(`left out of the folder: ${file.path} could not be read`);
      } else if (bytes === kPastCap && cap < limits.entryBytes) {
        throw overTotal();
      } else if (bytes === kPastCap) {
        tooLarge(file.path);
      } else {
        total += bytes.length;
        if (total > limits.totalBytes) throw overTotal();
        read.push({ path: file.path, bytes });
      }
    }
  };
  await Promise.all(Array.from({ length: 6 }, worker));
  read.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
  return storedZip(read);
}

// The body of a response, read while it stays within `cap` bytes (kPastCap past them); null for an error.
async function readCapped(response, cap) {
  if (!response?.ok) return null;
  if (Number(response.headers.get("Content-Length")) > cap) {
    response.body?.cancel();
    return kPastCap;
  }
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) {
    chunks.push(chunk.value);
    length += chunk.value.length;
    if (length > cap) {
      reader.cancel();
      return kPastCap;
    }
  }
  const bytes = new Uint8Array(length);
  chunks.reduce((at, chunk) => (bytes.set(chunk, at), at + chunk.length), 0);
  return bytes;
}

// The path below `folder` (an address ending in a slash) that `url` names, without a folder's closing
// slash, or null when it does not lie strictly inside it on this page's own site: another site, a query,
// a component that is empty, "." or "..", or one that hides a separator.
function pathInside(url, folder) {
  if (url.origin !== location.origin || url.search || !url.pathname.startsWith(folder.pathname)) return null;
  const rest = url.pathname.substring(folder.pathname.length).replace(/\/$/, "");
  try {
    const parts = rest.split("/").map(decodeURIComponent);
    if (parts.some((part) => part === "" || part === "." || part === ".." || /[\\/]/.test(part))) return null;
    return parts.join("/");
  } catch {
    return null;
  }
}

// A path as an address relative to its folder, each part escaped: a "#" or "?" in a name is part of it.
const relativeAddress = (path) => path.split("/").map(encodeURIComponent).join("/");

// The longest manifest or listing page read: a listing of the most files an archive may hold fits well.
const kMaxIndexBytes = 32 << 20;

async function indexText(response, address) {
  const bytes = await readCapped(response, kMaxIndexBytes);
  if (bytes === kPastCap) throw new Error(`the index of ${address} is longer than ${kMaxIndexBytes} bytes`);
  if (bytes === null) throw new Error(`the index of ${address} could not be read`);
  return new TextDecoder().decode(bytes);
}

// A file of a served folder, fetched when it is read.
const servedFile = (base, path) => ({
  path,
  read: async (cap) => readCapped(await fetch(new URL(relativeAddress(path), base)).catch(() => null), cap),
});

// The files of the served folder `base`: those its manifest.json lists, or else those the server's listing
// of it links to, and the listings of its subfolders, each inside the folder whose listing names it.
async function servedFolder(base, address) {
  const limits = await archiveLimits();
  const tooMany = () => new Error(`${address} holds more than ${limits.entries} files`);
  const manifest = await fetch(new URL("manifest.json", base));
  if (manifest.ok) {
    let listed = null;
    try {
      listed = JSON.parse(await indexText(manifest, address));
    } catch {
      // Said below, as for a manifest that is no list.
    }
    if (!Array.isArray(listed)) throw new Error(`the manifest.json of ${address} is no list of files`);
    if (listed.length > limits.entries) throw tooMany();
    return listed.flatMap((path) => {
      const inside = typeof path === "string" && pathInside(new URL(relativeAddress(path), base), base) === path;
      if (!inside) console.warn(`left out of the folder: ${JSON.stringify(path)} does not lie inside it`);
      return inside ? [servedFile(base, path)] : [];
    });
  }
  const files = new Map(), folders = [base];
  for (let visited = 0; visited < folders.length; ++visited) {
    const folder = folders[visited];
    const response = await fetch(folder);
    if (!response.ok || !(response.headers.get("Content-Type") ?? "").startsWith("text/html")) {
      if (visited === 0) throw new Error(`${address} is neither a zip nor a folder with a manifest.json or a listing`);
      continue;
    }
    const listing = new DOMParser().parseFromString(await indexText(response, address), "text/html");
    for (const link of listing.querySelectorAll("a[href]")) {
      const url = new URL(link.getAttribute("href"), folder);
      url.hash = "";
      if (pathInside(url, folder) === null) continue;
      const path = pathInside(url, base);
      if (url.pathname.endsWith("/")) {
        if (!folders.some((known) => known.href === url.href)) folders.push(url);
      } else if (!files.has(path)) {
        files.set(path, servedFile(base, path));
      }
      if (files.size + folders.length > limits.entries) throw tooMany();
    }
  }
  return [...files.values()];
}

// A dropped folder's files below it, every file and folder on the way counted against the limit.
async function droppedEntries(entries, limits) {
  const files = [];
  let counted = 0;
  const walk = async (entry) => {
    if (++counted > limits.entries) throw new Error(`the folder holds more than ${limits.entries} files`);
    if (entry.isFile) {
      const file = await new Promise((done, fail) => entry.file(done, fail));
      files.push(localFile(entry.fullPath.replace(/^\/+/, ""), file));
      return;
    }
    const reader = entry.createReader();
    for (let batch = await new Promise((done, fail) => reader.readEntries(done, fail)); batch.length;
         batch = await new Promise((done, fail) => reader.readEntries(done, fail))) {
      for (const child of batch) await walk(child);
    }
  };
  for (const entry of entries) await walk(entry);
  return files;
}

// A file of the reader's own, by its path in the chosen or dropped folder.
const localFile = (path, file) => ({
  path,
  size: file.size,
  read: async (cap) => (file.size > cap ? kPastCap : new Uint8Array(await file.arrayBuffer())),
});

// Resolves with {archive, kind} for the first zip or folder the reader drops or picks, a folder packed as
// a zip; a file that is no zip is refused at once.
function chooseMagazine() {
  return new Promise((resolve) => {
    const panel = document.createElement("div");
    panel.id = "choose";
    panel.innerHTML = "<p>Drop a magazine's zip or folder onto the page, or choose one:</p>" +
                      "<p><label>Zip <input id=\"pick\" type=\"file\" accept=\".zip,application/zip\"></label></p>" +
                      "<p><label>Folder <input id=\"pickFolder\" type=\"file\" webkitdirectory></label></p>" +
                      "<p id=\"refusal\"></p>";
    document.body.appendChild(panel);
    const refuse = (text) => { panel.querySelector("#refusal").textContent = text; };
    const take = async (file) => {
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (!isZip(bytes)) {
        refuse(`${file.name} is no zip archive, so it holds no magazine.`);
        return;
      }
      panel.remove();
      resolve({ archive: bytes, kind: "zip" });
    };
    const takeFolder = async (listed) => {
      try {
        const files = await listed;
        if (files.length === 0) return;
        const archive = await packFolder(files);
        panel.remove();
        resolve({ archive, kind: "folder" });
      } catch (error) {
        refuse(`The folder could not be read: ${error.message}`);
      }
    };
    // Files chosen with a folder picker, or dropped with their paths, name their folder in webkitRelativePath.
    const folderFiles = (files) => Array.from(files, (file) => localFile(file.webkitRelativePath, file));
    panel.querySelector("#pick").addEventListener("change", (event) => take(event.target.files[0]));
    panel.querySelector("#pickFolder").addEventListener("change", (event) => takeFolder(folderFiles(event.target.files)));
    window.addEventListener("dragover", (event) => event.preventDefault());
    window.addEventListener("drop", (event) => {
      event.preventDefault();
      if (!document.getElementById("choose")) return;
      // The entries can only be had while the drop event lasts.
      const entries = Array.from(event.dataTransfer.items ?? [], (item) => item.webkitGetAsEntry?.()).filter(Boolean);
      const files = Array.from(event.dataTransfer.files);
      if (entries.some((entry) => entry.isDirectory)) {
        takeFolder(archiveLimits().then((limits) => droppedEntries(entries, limits)));
      } else if (files.length > 0 && files.every((file) => file.webkitRelativePath)) {
        takeFolder(folderFiles(files));
      } else {
        take(files[0]);
      }
    });
  });
}

// { archive: bytes, kind } or { base, files } for the page's own magazine, whose files lie beside it.
async function findMagazine() {
  const address = query.get("mag");
  if (address) {
    const url = new URL(address, location.href);
    if (url.origin !== location.origin) throw new Error(`${address} is not on this page's own site`);
    if (!url.pathname.endsWith("/")) {
      const response = await fetch(url);
      if (!response.ok) throw new Error(`${address} could not be fetched (${response.status})`);
      const bytes = new Uint8Array(await response.arrayBuffer());
      if (isZip(bytes)) return { archive: bytes, kind: "zip" };
      url.pathname += "/";
    }
    url.search = "";
    url.hash = "";
    return { archive: await packFolder(await servedFolder(url, address)), kind: "folder" };
  }
  const own = await fetch("manifest.json");
  if (own.ok) return { base: "", files: await own.json() };
  // A folder written by `quintora --export-web` from a zip holds it as magazine.zip.
  const packed = await fetch("magazine.zip");
  if (packed.ok) {
    const bytes = new Uint8Array(await packed.arrayBuffer());
    if (isZip(bytes)) return { archive: bytes, kind: "zip" };
  }
  return chooseMagazine();
}

// Unpacks a zip in the module (libzip, with the desktop's refusals) and lists its files; `kind` names
// what the reader gave ("zip" or "folder") in messages.
async function unpack(bytes, kind) {
  await runtimeReady;
  const fs = window.Module.FS;
  fs.writeFile("/archive.zip", bytes);
  const result = JSON.parse(window.Module.ccall("quintora_unpack_archive", "string", ["string", "string"],
                                                ["/archive.zip", "/unpacked"]));
  fs.unlink("/archive.zip");
  // A folder reaches the module packed as a zip, but the reader gave a folder and should read of one.
  const said = kind === "folder" ? result.error?.replace(/\bthe archive\b/g, "the folder") : result.error;
  if (said) throw new Error(said.includes("holds no magazine") ? said : `this ${kind} holds no magazine: ${said}`);
  result.refused.forEach((message) => console.warn(`left out of the ${kind}: ${message}`));
  return result.files;
}

let runtimeReady = null;

async function loadMagazine() {
  const found = await findMagazine();
  const files = found.archive ? await unpack(found.archive, found.kind) : found.files;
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
