'use strict';
// A new player's first dungeon, played to its end by real touches, and kept in the profile.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { launchPhone, closePhone, freshProfile } = require('../lib/browser');
const game = require('../lib/game');
const flow = require('../lib/flow');

let server;
test.before(async () => { server = await flow.serve(); });
test.after(async () => { await server.close(); });

test('dungeon 1 from a first launch to its end by touch, and still finished after a reload', async () => {
  const dir = freshProfile('dungeon');
  const phone = await launchPhone({ profileDir: dir, ratio: 2 });
  try {
    const { page } = phone;
    await page.goto(`${server.url}?seed=5`);
    await flow.toMenu(page, { expectIntro: true });
    await flow.toDungeon(page);
    const started = Date.now();
    const played = await flow.playDungeonByTouch(page);
    console.log(`dungeon 1 by touch: ${played.taps} taps (${played.tiles} on tiles), ${played.waits} waits, ` +
      `${((Date.now() - started) / 1000).toFixed(1)} s`);
    const state = await game.mustDrive(page, 'state');
    assert.ok(state.windows.includes('mainMenu'), `back in the menu: ${state.windows}`);
    assert.strictEqual(state.playerStats.finishedDungeon[0], 1, 'dungeon 1 counts as finished');
    assert.ok(played.tiles > 20, `a dungeon takes more than ${played.tiles} tile taps`);

    await page.reload();
    await game.waitDriver(page, 90000);
    await flow.menuTakesTaps(page);
    const again = await game.mustDrive(page, 'state');
    assert.strictEqual(again.playerStats.finishedDungeon[0], 1, 'the finished dungeon survives a reload');
  } catch (e) {
    console.log(phone.log.slice(-40).join('\n'));
    throw e;
  } finally {
    await closePhone(phone);
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
