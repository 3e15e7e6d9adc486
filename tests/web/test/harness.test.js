'use strict';
// The harness's own pieces: the PNG decoder and the static server.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const zlib = require('zlib');
const png = require('../lib/png');
const { startServer } = require('../lib/server');

function crc32(buf) {
  let c = ~0;
  for (const b of buf) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}
function chunk(kind, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(kind, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
// Encodes RGB or RGBA rows, each line with the filter given for it.
function encode(w, h, channels, pixels, filters) {
  const stride = w * channels;
  const raw = [];
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const line = pixels.subarray(y * stride, (y + 1) * stride);
    const f = filters[y % filters.length];
    const out = Buffer.alloc(stride + 1);
    out[0] = f;
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let pred = 0;
      if (f === 1) pred = a;
      else if (f === 2) pred = b;
      else if (f === 3) pred = (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x + 1] = (line[x] - pred) & 0xff;
    }
    raw.push(out);
    prev = line;
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0); ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8; ihdr[9] = channels === 4 ? 6 : 2;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(Buffer.concat(raw))), chunk('IEND', Buffer.alloc(0))]);
}

test('the PNG decoder undoes every filter, for RGB and RGBA', () => {
  const w = 7, h = 10;
  for (const channels of [3, 4]) {
    const px = Buffer.alloc(w * h * channels);
    for (let i = 0; i < px.length; i++) px[i] = (i * 37 + (i >> 3) * 101) & 0xff;
    const img = png.decodePng(encode(w, h, channels, px, [0, 1, 2, 3, 4]));
    assert.deepStrictEqual([img.width, img.height], [w, h]);
    for (let i = 0; i < w * h; i++) {
      for (let c = 0; c < channels; c++) assert.strictEqual(img.data[i * 4 + c], px[i * channels + c], `pixel ${i} channel ${c}`);
      if (channels === 3) assert.strictEqual(img.data[i * 4 + 3], 255);
    }
  }
  assert.throws(() => png.decodePng(Buffer.from('not a png at all')), /not a PNG/);
});

test('the mean difference and the letterboxed play area', () => {
  const a = { width: 2, height: 1, data: Buffer.from([0, 0, 0, 255, 10, 20, 30, 255]) };
  const b = { width: 2, height: 1, data: Buffer.from([0, 0, 0, 255, 40, 20, 30, 255]) };
  const d = png.meanDifference(a, b);
  assert.strictEqual(d.mean, 30 / 6);
  assert.strictEqual(d.share, 0);
  assert.strictEqual(png.meanDifference(a, b, 10).share, 0.5);
  assert.deepStrictEqual(png.playArea(390, 844), { x: 0, y: 75, w: 390, h: 693 });
  assert.deepStrictEqual(png.playArea(405, 720), { x: 0, y: 0, w: 405, h: 720 });
  assert.deepStrictEqual(png.playArea(1000, 640), { x: 320, y: 0, w: 360, h: 640 });
  const big = png.resample({ width: 4, height: 2, data: Buffer.from([...Array(8)].flatMap((_, i) => [i * 10, 0, 0, 255])) }, 2, 1);
  assert.deepStrictEqual([...big.data], [25, 0, 0, 255, 45, 0, 0, 255]);
});

function get(url) {
  return new Promise((resolve) => {
    http.get(url, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body: Buffer.concat(parts) }));
    }).on('error', (e) => resolve({ error: e.code || e.message }));
  });
}

test('the server: MIME types, missing files, paths outside its folder, offline', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvun-serve-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<p>hi</p>');
  fs.writeFileSync(path.join(dir, 'korvun.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  fs.writeFileSync(path.join(dir, 'korvun.data'), 'x');
  fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), '{}');
  const server = await startServer(dir);
  try {
    assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
    const cases = [
      ['', 200, 'text/html; charset=utf-8'],
      ['korvun.wasm', 200, 'application/wasm'],
      ['korvun.data', 200, 'application/octet-stream'],
      ['manifest.webmanifest', 200, 'application/manifest+json'],
      ['index.html?v=2', 200, 'text/html; charset=utf-8'],
      ['nothing.js', 404, undefined],
      ['..%2f..%2fetc%2fpasswd', 404, undefined],
    ];
    for (const [p, status, type] of cases) {
      const r = await get(server.url + p);
      assert.strictEqual(r.status, status, p);
      if (type) assert.strictEqual(r.type, type, p);
    }
    assert.deepStrictEqual([...(await get(server.url + 'korvun.wasm')).body], [0, 0x61, 0x73, 0x6d]);
    server.setOffline(true);
    assert.ok((await get(server.url)).error, 'offline, a request fails');
    assert.strictEqual(server.state.refused, 1);
    server.setOffline(false);
    assert.strictEqual((await get(server.url)).status, 200);
  } finally {
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
