'use strict';
// The main menu in the browser looks like the desktop build's offscreen frame.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { launchPhone, closePhone } = require('../lib/browser');
const game = require('../lib/game');
const flow = require('../lib/flow');
const png = require('../lib/png');

// Above these the menu counts as drawn differently: the mean difference over R, G, B (0..255),
// and the share of pixels off by more than 32 in a channel. The same frame in the two builds
// differs by animation phase and the looks' seed only; a lost label or picture shows in the share.
const MAX_MEAN = Number(process.env.KORVUN_MENU_MAX_MEAN || 6);
const MAX_SHARE = Number(process.env.KORVUN_MENU_MAX_SHARE || 0.05);
const SETTLE_S = 4;

let server;
test.before(async () => { server = await flow.serve(); });
test.after(async () => { await server.close(); });

function desktopMenu(bin, w, h) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvun-desk-'));
  const file = path.join(dir, 'menu.png');
  const run = (input) => {
    const r = spawnSync(bin, ['--headless', '--data-dir', dir, '--seed', '7', '--size', `${w}x${h}`],
      { input, encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' }, timeout: 120000 });
    if (r.status !== 0) throw new Error(`${bin} failed (${r.status}): ${r.stderr}`);
    return r.stdout;
  };
  run(`store-set-int IntroPlayed 1\nstore-set-string TutorialStates ${flow.ALL_HINTS_SEEN}\nstore-set-int LegalNoticeShown 1\nquit\n`);
  const out = run(`advance ${SETTLE_S + 6}\nstate\nscreenshot ${file}\nquit\n`);
  const state = JSON.parse(out.split('\n')[1]);
  assert.ok(state.windows.includes('mainMenu'), `desktop at the menu: ${state.windows}`);
  const img = png.decodePng(fs.readFileSync(file));
  if (process.env.KORVUN_WEB_SHOTS) {
    fs.mkdirSync(process.env.KORVUN_WEB_SHOTS, { recursive: true });
    fs.copyFileSync(file, path.join(process.env.KORVUN_WEB_SHOTS, 'menu-desktop.png'));
  }
  fs.rmSync(dir, { recursive: true, force: true });
  return img;
}

test('the main menu matches the desktop build\'s screenshot', async (t) => {
  const bin = process.env.KORVUN_BIN;
  const fake = process.env.KORVUN_WEB_FAKE === '1';
  if (!bin && !fake) { t.skip('KORVUN_BIN (the desktop korvun) is not given'); return; }
  const phone = await launchPhone({ ratio: 1 });
  try {
    const { page } = phone;
    await page.goto(server.url);
    await game.waitDriver(page, 90000);
    await game.mustDrive(page, 'store-set-int IntroPlayed 1');
    await game.mustDrive(page, `store-set-string TutorialStates ${flow.ALL_HINTS_SEEN}`);
    await game.mustDrive(page, 'store-set-int LegalNoticeShown 1');
    await game.storeWritten(page);
    await page.reload();
    await game.waitDriver(page, 90000);
    await game.waitWindow(page, 'mainMenu', 60000);
    await page.waitForTimeout(SETTLE_S * 1000);
    const shot = png.decodePng(await page.locator('canvas').screenshot());
    const web = png.crop(shot, ...Object.values(png.playArea(shot.width, shot.height)));

    let ref;
    if (fake) {
      // The fake build has no desktop twin: compare it with a second shot of itself.
      const again = png.decodePng(await page.locator('canvas').screenshot());
      ref = png.crop(again, ...Object.values(png.playArea(again.width, again.height)));
    } else {
      const desk = desktopMenu(bin, shot.width, shot.height);
      ref = png.crop(desk, ...Object.values(png.playArea(desk.width, desk.height)));
    }
    const w = Math.min(web.width, ref.width), h = Math.min(web.height, ref.height);
    const d = png.meanDifference(png.resample(web, w, h), png.resample(ref, w, h));
    console.log(`menu screenshot: web ${shot.width}x${shot.height}, play area ${w}x${h}: ` +
      `mean difference ${d.mean.toFixed(2)} / 255, pixels off by more than 32: ${(100 * d.share).toFixed(2)} %`);
    if (process.env.KORVUN_WEB_SHOTS) {
      fs.mkdirSync(process.env.KORVUN_WEB_SHOTS, { recursive: true });
      fs.writeFileSync(path.join(process.env.KORVUN_WEB_SHOTS, 'menu-web.png'), await page.locator('canvas').screenshot());
    }
    assert.ok(d.mean <= MAX_MEAN, `mean difference ${d.mean.toFixed(2)} is above ${MAX_MEAN}`);
    assert.ok(d.share <= MAX_SHARE, `${(100 * d.share).toFixed(2)} % of the pixels differ, more than ${100 * MAX_SHARE} %`);
  } catch (e) {
    console.log(phone.log.slice(-40).join('\n'));
    throw e;
  } finally {
    await closePhone(phone);
  }
});
