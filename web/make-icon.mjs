// node make-icon.mjs OUT.png SIZE: draws the home-screen icon (a gold ring and a green core on the
// theme colour, edges smoothed) and writes it as a PNG, with Node's own zlib.
import { writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";

const [out, sizeText] = process.argv.slice(2);
const size = Number(sizeText);
if (!out || !Number.isInteger(size) || size < 16 || size > 2048) {
  console.error("usage: node make-icon.mjs OUT.png SIZE (16..2048)");
  process.exit(2);
}

const theme = [0x1b, 0x15, 0x30], gold = [0xff, 0xc6, 0x40], green = [0x3f, 0xd4, 0x6b];
const mix = (a, b, t) => a.map((v, i) => Math.round(v + (b[i] - v) * t));
const cover = (d) => Math.max(0, Math.min(1, 0.5 - d)); // pixel coverage of a signed distance, in pixels

const rows = Buffer.alloc((size * 4 + 1) * size);
const c = size / 2;
for (let y = 0; y < size; ++y) {
  rows[y * (size * 4 + 1)] = 0; // filter: none
  for (let x = 0; x < size; ++x) {
    const r = Math.hypot(x + 0.5 - c, y + 0.5 - c);
    let colour = theme;
    colour = mix(colour, gold, cover(Math.abs(r - size * 0.3) - size * 0.07));
    colour = mix(colour, green, cover(r - size * 0.14));
    rows.set([...colour, 255], y * (size * 4 + 1) + 1 + x * 4);
  }
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let k = n;
  for (let i = 0; i < 8; ++i) k = k & 1 ? 0xedb88320 ^ (k >>> 1) : k >>> 1;
  return k >>> 0;
});
const crc32 = (buf) => {
  let crc = 0xffffffff;
  for (const b of buf) crc = crcTable[(crc ^ b) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
};
const header = Buffer.alloc(13);
header.writeUInt32BE(size, 0);
header.writeUInt32BE(size, 4);
header.set([8, 6, 0, 0, 0], 8); // 8-bit RGBA, no interlace
writeFileSync(out, Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  chunk("IHDR", header), chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0)),
]));
