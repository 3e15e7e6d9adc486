'use strict';
// A first launch from an empty profile, by real touches where the game's buttons are.
const test = require('node:test');
const assert = require('node:assert');
const { launchPhone, closePhone } = require('../lib/browser');
const game = require('../lib/game');
const flow = require('../lib/flow');

let server;
test.before(async () => { server = await flow.serve(); });
test.after(async () => { await server.close(); });

for (const ratio of [1, 3]) {
  test(`first launch at pixel ratio ${ratio}: intro, legal notice, menu, first floor`, async () => {
    const phone = await launchPhone({ ratio });
    try {
      const { page } = phone;
      await page.goto(server.url);
      await game.waitDriver(page, 90000);

      // The canvas is sharp: its backing store is the page's size times the ratio.
      const m = await game.mapping(page);
      assert.strictEqual(m.ratio, ratio);
      assert.ok(Math.abs(m.backing[0] - m.width * ratio) <= ratio && Math.abs(m.backing[1] - m.height * ratio) <= ratio,
        `canvas backing ${m.backing} for ${m.width}x${m.height} CSS px at ratio ${ratio}`);

      // The letterbox computed from the canvas's rectangle is where the game says it draws.
      if (m.game) {
        const near = (a, b, tol) => Math.abs(a - b) <= tol;
        assert.ok(near(m.game.left, m.left + m.ox, 1) && near(m.game.top, m.top + m.oy, 1) && near(m.game.unit, m.s, m.s / 100),
          `game layout ${JSON.stringify(m.game)} against the canvas's ${JSON.stringify(m)}`);
      }

      assert.strictEqual(await game.storeGet(page, 'LegalNoticeShown'), undefined, 'an empty profile has no notice seen');
      await flow.toMenu(page, { expectIntro: true });
      assert.strictEqual(await game.storeGet(page, 'LegalNoticeShown'), 1);

      await flow.toDungeon(page);
      // A hint may come over the floor just as its tiles take taps and take the touch itself;
      // then it is passed and a tile touched again.
      let changed = false;
      const end = Date.now() + 60000;
      while (!changed && Date.now() < end) {
        const tile = await flow.firstTile(page);
        const [, r, c] = tile.id.split('.').map(Number);
        const before = flow.findTile(await game.mustDrive(page, 'state'), r, c);
        assert.ok(before, `state has tile ${r},${c}`);
        const p = game.toPage(await game.mapping(page), tile.x, tile.y);
        await page.touchscreen.tap(p.x, p.y);
        const seen = await game.waitFor(page, `tile ${r},${c} to change`, async () => {
          const now = flow.findTile(await game.mustDrive(page, 'state'), r, c);
          if (now && JSON.stringify(now) !== JSON.stringify(before)) return 'changed';
          return (await game.windows(page)).includes('tutorial') ? 'hint' : false;
        }, 10000);
        changed = seen === 'changed';
      }
      assert.ok(changed, 'a tile changed after a touch within a minute');
    } catch (e) {
      console.log(phone.log.slice(-40).join('\n'));
      throw e;
    } finally {
      await closePhone(phone);
    }
  });
}
