// Writes the window's icon as PNG files of the given sizes, each pixel of the
// 32-pixel icon an exact square of pixels (nearest neighbour, no smoothing),
// and the arrow beside the number boxes as arrow.png, pixel for pixel.
//   node --no-experimental-fetch icons.js MODULE.js OUTDIR 32 192 512
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [moduleJs, outDir, ...sizes] = process.argv.slice(2);

function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

// An 8-bit RGBA PNG of the picture scaled by a whole factor (square pictures).
function png(art, size) {
  if (size % art.width !== 0 || art.width !== art.height)
    throw new Error(`${size} is not a whole multiple of ${art.width}x${art.height}`);
  const f = size / art.width;
  const raw = Buffer.alloc(size * (1 + size * 4));
  for (let y = 0; y < size; y++) {
    const row = art.rows[Math.floor(y / f)];
    const at = y * (1 + size * 4);
    raw[at] = 0; // no filter
    for (let x = 0; x < size; x++) {
      const c = row[Math.floor(x / f)];
      const o = at + 1 + x * 4;
      if (c === ".") continue; // transparent
      const rgb = art.palette[c];
      raw[o] = (rgb >> 16) & 0xff;
      raw[o + 1] = (rgb >> 8) & 0xff;
      raw[o + 2] = rgb & 0xff;
      raw[o + 3] = 0xff;
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", zlib.deflateSync(raw, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

require(path.resolve(moduleJs))().then((Module) => {
  const art = Module.pixelArt("icon");
  if (!art) throw new Error("the module has no icon");
  fs.mkdirSync(outDir, { recursive: true });
  for (const s of sizes)
    fs.writeFileSync(path.join(outDir, `icon-${s}.png`), png(art, Number(s)));
  const arrow = Module.pixelArt("arrow");
  fs.writeFileSync(path.join(outDir, "arrow.png"), png(arrow, arrow.width));
});
