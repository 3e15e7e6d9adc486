'use strict';
// Figures, printed and never asserted: frames per second in a dungeon, time to the menu.
const test = require('node:test');
const { launchPhone, closePhone } = require('../lib/browser');
const game = require('../lib/game');
const flow = require('../lib/flow');

const SECONDS = Number(process.env.KORVUN_FPS_SECONDS || 4);

let server;
test.before(async () => { server = await flow.serve(); });
test.after(async () => { await server.close(); });

async function countFrames(page, seconds) {
  return page.evaluate((ms) => new Promise((resolve) => {
    let n = 0, worst = 0, last = 0, t0 = 0;
    const step = (t) => {
      if (!t0) { t0 = t; last = t; }
      else { n++; worst = Math.max(worst, t - last); last = t; }
      if (t - t0 < ms) requestAnimationFrame(step);
      else resolve({ fps: n / ((t - t0) / 1000), worst });
    };
    requestAnimationFrame(step);
  }), seconds * 1000);
}

for (const ratio of [1, 3]) {
  test(`frames per second in the first dungeon at pixel ratio ${ratio}`, async () => {
    const phone = await launchPhone({ ratio });
    try {
      const { page } = phone;
      await page.goto(server.url);
      await game.waitDriver(page, 90000);
      await game.mustDrive(page, 'store-set-int IntroPlayed 1');
      await game.mustDrive(page, `store-set-string TutorialStates ${flow.ALL_HINTS_SEEN}`);
      await page.reload();
      await flow.toMenu(page, { expectIntro: false, expectLegal: true });
      await flow.toDungeon(page);
      await page.waitForTimeout(1500);
      const r = await countFrames(page, SECONDS);
      const m = await game.mapping(page);
      console.log(`fps in dungeon 1 at ratio ${ratio} (canvas ${m.backing[0]}x${m.backing[1]}): ` +
        `${r.fps.toFixed(1)} over ${SECONDS} s, longest frame ${r.worst.toFixed(1)} ms`);
    } finally {
      await closePhone(phone);
    }
  });
}

test('time from navigation to the first frame of the menu, warm cache', async () => {
  const phone = await launchPhone({ ratio: 1 });
  try {
    const { page } = phone;
    // Each animation frame asks the driver whether the menu is up; the time is since navigation.
    await page.addInitScript((name) => {
      const ask = () => {
        try {
          if (typeof window.korvunDriver === 'function') return window.korvunDriver('state');
          const M = window.Module;
          if (M && typeof M['_' + name] === 'function' && (!M._korvun_started || M._korvun_started() === 1)) {
            return M.ccall(name, 'string', ['string'], ['state']);
          }
        } catch (e) { /* not up yet */ }
        return null;
      };
      const poll = () => {
        const s = ask();
        const j = s && JSON.parse(s);
        if (j && j.ok && j.windows.includes('mainMenu')) { window.__korvunMenuAt = performance.now(); return; }
        requestAnimationFrame(poll);
      };
      requestAnimationFrame(poll);
    }, process.env.KORVUN_DRIVER_EXPORT || 'korvun_drive');
    await page.goto(server.url);
    await flow.toMenu(page, { expectIntro: true });
    const times = [];
    const firsts = [];
    for (let i = 0; i < 3; i++) {
      await page.goto(server.url);
      await game.waitFor(page, 'the menu frame', () => page.evaluate(() => window.__korvunMenuAt), 60000, 50);
      times.push(await page.evaluate(() => window.__korvunMenuAt));
      const first = await page.evaluate(() => window.Module && window.Module.korvunFirstFrameAt);
      if (typeof first === 'number') firsts.push(first);
    }
    const ctl = await page.evaluate(() => !!navigator.serviceWorker.controller);
    console.log(`navigation to first menu frame, warm cache${ctl ? ', through the service worker' : ''}: ` +
      `${times.map((t) => t.toFixed(0)).join(', ')} ms (best ${Math.min(...times).toFixed(0)} ms)` +
      (firsts.length ? `; to the game's first frame (loading screen): ${firsts.map((t) => t.toFixed(0)).join(', ')} ms` : ''));
  } finally {
    await closePhone(phone);
  }
});
