'use strict';
// Progress stays in the profile: across a reload and across a new browser on it.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { launchPhone, closePhone, freshProfile } = require('../lib/browser');
const game = require('../lib/game');
const flow = require('../lib/flow');

let server;
test.before(async () => { server = await flow.serve(); });
test.after(async () => { await server.close(); });

// Never the intro or the notice again: every window seen until the menu takes taps and for
// a few seconds after (the notice would come over the menu).
async function startsWithoutIntro(page) {
  await game.waitDriver(page, 90000);
  const seen = new Set();
  let since = 0;
  await game.waitFor(page, 'the main menu', async () => {
    const w = await game.windows(page);
    w.forEach((x) => seen.add(x));
    if (!since) {
      const ids = (await game.buttons(page)).map((b) => b.id);
      if (ids.includes('menu.play') || ids.includes('tutorial.button')) since = Date.now();
    }
    return since && Date.now() - since > 4000;
  }, 60000, 50);
  assert.ok(!seen.has('intro'), `windows seen: ${[...seen]}`);
  assert.ok(!seen.has('legalNotice'), `windows seen: ${[...seen]}`);
}

test('a reload and a new browser on the same profile keep the progress', async () => {
  const dir = freshProfile('kept');
  try {
    let phone = await launchPhone({ profileDir: dir });
    try {
      await phone.page.goto(server.url);
      await flow.toMenu(phone.page, { expectIntro: true });
      // Flushes back to back: the later ones come while the first write to IndexedDB is in
      // flight, and the page goes away before it ends.
      await game.mustDrive(phone.page, 'store-set-string WebTestMark kept');
      for (let i = 1; i <= 5; ++i) await game.mustDrive(phone.page, `store-set-int WebTestCount ${i}`);

      await phone.page.reload();
      await startsWithoutIntro(phone.page);
      assert.strictEqual(await game.storeGet(phone.page, 'LegalNoticeShown'), 1);
      assert.strictEqual(await game.storeGet(phone.page, 'WebTestMark'), 'kept');
      assert.strictEqual(await game.storeGet(phone.page, 'WebTestCount'), 5, 'the last flush before the reload is kept');
    } catch (e) {
      console.log(phone.log.slice(-40).join('\n'));
      throw e;
    } finally {
      await closePhone(phone);
    }

    phone = await launchPhone({ profileDir: dir });
    try {
      await phone.page.goto(server.url);
      await startsWithoutIntro(phone.page);
      assert.strictEqual(await game.storeGet(phone.page, 'LegalNoticeShown'), 1);
      assert.strictEqual(await game.storeGet(phone.page, 'IntroPlayed'), 1);
      assert.strictEqual(await game.storeGet(phone.page, 'WebTestMark'), 'kept');
    } catch (e) {
      console.log(phone.log.slice(-40).join('\n'));
      throw e;
    } finally {
      await closePhone(phone);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
