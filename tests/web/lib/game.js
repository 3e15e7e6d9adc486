'use strict';
// The game's driver as the page exposes it, and real touches at the places it reports.

// The build exports korvun_drive(line), korvun_layout() and korvun_started() from the wasm
// module (src/platform/web/WebDriverExport.h); a page may instead offer window.korvunDriver(line)
// and window.korvunLayout() itself (the fake build does).
const EXPORT = process.env.KORVUN_DRIVER_EXPORT || 'korvun_drive';

// True once the game takes commands: it has started and drawn its first frame.
async function driverReady(page) {
  return page.evaluate((name) => {
    if (typeof window.korvunDriver === 'function') return true;
    const M = window.Module;
    if (!M || typeof M.ccall !== 'function' || typeof M['_' + name] !== 'function') return false;
    return typeof M._korvun_started !== 'function' || M._korvun_started() === 1;
  }, EXPORT);
}

async function waitDriver(page, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await driverReady(page).catch(() => false)) return;
    if (Date.now() > end) throw new Error(`the page offers no driver after ${timeoutMs} ms`);
    await page.waitForTimeout(100);
  }
}

async function drive(page, line) {
  const text = await page.evaluate(([name, l]) => {
    if (typeof window.korvunDriver === 'function') return String(window.korvunDriver(l));
    return window.Module.ccall(name, 'string', ['string'], [l]);
  }, [EXPORT, line]);
  let reply;
  try {
    reply = JSON.parse(text);
  } catch (e) {
    throw new Error(`driver reply to "${line}" is not JSON: ${text}`);
  }
  return reply;
}

async function mustDrive(page, line) {
  const r = await drive(page, line);
  if (!r.ok) throw new Error(`driver "${line}" failed: ${r.error}`);
  return r;
}

async function buttons(page) {
  return (await mustDrive(page, 'buttons')).buttons;
}

async function windows(page) {
  return (await mustDrive(page, 'state')).windows || [];
}

// Canvas units (360 x 640, letterboxed into the canvas) to page pixels (CSS), computed from
// the canvas element's rectangle; `game` is the game's own answer (korvun_layout) if it gives one.
async function mapping(page) {
  return page.evaluate(() => {
    const c = document.querySelector('canvas');
    const r = c.getBoundingClientRect();
    const s = Math.min(r.width / 360, r.height / 640);
    let game = null;
    const M = window.Module;
    let text = null;
    if (typeof window.korvunLayout === 'function') text = window.korvunLayout();
    else if (M && typeof M._korvun_layout === 'function') text = M.ccall('korvun_layout', 'string', [], []);
    if (text) {
      const j = JSON.parse(text);
      if (j.ok) game = { left: j.left, top: j.top, unit: j.unit };
    }
    return { left: r.left, top: r.top, width: r.width, height: r.height, s,
      ox: (r.width - 360 * s) / 2, oy: (r.height - 640 * s) / 2,
      backing: [c.width, c.height], ratio: window.devicePixelRatio, game };
  });
}

function toPage(m, x, y) {
  return { x: m.left + m.ox + x * m.s, y: m.top + m.oy + y * m.s };
}

async function waitFor(page, what, pred, timeoutMs = 30000, stepMs = 100) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await pred();
    if (last) return last;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await page.waitForTimeout(stepMs);
  }
}

async function waitButton(page, id, timeoutMs = 30000) {
  return waitFor(page, `button ${id}`, async () => (await buttons(page)).find((b) => b.id === id), timeoutMs);
}

async function waitWindow(page, name, timeoutMs = 30000) {
  return waitFor(page, `window ${name}`, async () => (await windows(page)).includes(name), timeoutMs);
}

// A real touch on the button with that id, where the driver says it is now.
async function tapButton(page, id, timeoutMs = 30000) {
  const b = await waitButton(page, id, timeoutMs);
  const m = await mapping(page);
  const p = toPage(m, b.x, b.y);
  await page.touchscreen.tap(p.x, p.y);
  return { button: b, point: p, mapping: m };
}

async function storeGet(page, key) {
  const r = await mustDrive(page, `store-get ${key}`);
  return r.missing ? undefined : ('int' in r ? r.int : r.string);
}

// Until everything the store flushed is written to IndexedDB (0 writes in flight or waiting).
async function storeWritten(page, timeoutMs = 30000) {
  return waitFor(page, 'the store written to IndexedDB', () => page.evaluate(() => {
    const M = window.Module;
    return !M || typeof M._korvun_store_pending !== 'function' || M._korvun_store_pending() === 0;
  }), timeoutMs, 50);
}

module.exports = { storeWritten, drive, mustDrive, waitDriver, buttons, windows, mapping, toPage, waitFor,
  waitButton, waitWindow, tapButton, storeGet };
