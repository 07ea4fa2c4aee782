// Zip archives made by the browser test and benchmark: every entry deflated (or stored, where asked), as
// an archiver writes them.
import { deflateRawSync } from "node:zlib";

const table = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const byte of bytes) c = table[(c ^ byte) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// The bytes of a zip holding `files` ({path: contents}) in order.
export function zipFile(files, { store = false } = {}) {
  const locals = [], centrals = [];
  let offset = 0;
  for (const [path, contents] of Object.entries(files)) {
    const name = Buffer.from(path), data = Buffer.from(contents);
    const packed = store ? data : deflateRawSync(data);
    const header = (central) => {
      const out = Buffer.alloc(central ? 46 : 30);
      out.writeUInt32LE(central ? 0x02014B50 : 0x04034B50, 0);
      const at = central ? 2 : 0;  // the central header has a "version made by" field first
      if (central) out.writeUInt16LE(20, 4);
      out.writeUInt16LE(20, 4 + at);
      out.writeUInt16LE(store ? 0 : 8, 8 + at);
      out.writeUInt32LE(crc32(data), 14 + at);
      out.writeUInt32LE(packed.length, 18 + at);
      out.writeUInt32LE(data.length, 22 + at);
      out.writeUInt16LE(name.length, 26 + at);
      if (central) out.writeUInt32LE(offset, 42);
      return out;
    };
    locals.push(header(false), name, packed);
    centrals.push(header(true), name);
    offset += 30 + name.length + packed.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054B50, 0);
  end.writeUInt16LE(centrals.length / 2, 8);
  end.writeUInt16LE(centrals.length / 2, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}
