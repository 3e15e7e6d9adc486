'use strict';
// The second visit needs no network: the service worker serves the build.
const test = require('node:test');
const assert = require('node:assert');
const { launchPhone, closePhone } = require('../lib/browser');
const game = require('../lib/game');
const flow = require('../lib/flow');

let server;
test.before(async () => { server = await flow.serve(); });
test.after(async () => { await server.close(); });

test('a reload with the network off still starts the game', async () => {
  const phone = await launchPhone({});
  try {
    const { page, context } = phone;
    await page.goto(server.url);
    await flow.toMenu(page, { expectIntro: true });
    await game.waitFor(page, 'an active service worker', () => page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active);
    }), 30000, 250);
    // A reload puts the page under the worker's control, which then has the build cached.
    await page.reload();
    await game.waitDriver(page, 90000);
    await game.waitFor(page, 'the service worker to control the page',
      () => page.evaluate(() => !!navigator.serviceWorker.controller), 30000);

    await context.setOffline(true);
    server.setOffline(true);
    const servedBefore = server.state.served.length;
    await page.reload();
    await game.waitDriver(page, 90000);
    await game.waitWindow(page, 'mainMenu', 60000);
    assert.strictEqual(await game.storeGet(page, 'LegalNoticeShown'), 1);
    assert.strictEqual(server.state.served.length, servedBefore, 'nothing came from the server offline');
    assert.strictEqual(await page.evaluate(() => navigator.onLine), false);
  } catch (e) {
    console.log(phone.log.slice(-40).join('\n'));
    throw e;
  } finally {
    server.setOffline(false);
    await closePhone(phone);
  }
});
