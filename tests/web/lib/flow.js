'use strict';
// Steps of a player's way through the game, by touch, shared by the tests.
const path = require('path');
const { startServer } = require('./server');
const game = require('./game');

function buildDir() {
  return path.resolve(process.env.KORVUN_BUILD_WEB || path.join(__dirname, '..', '..', '..', 'build-web'));
}

async function serve() {
  return startServer(buildDir());
}

// Every hint seen, so that no tutorial pop-up stands in front of the screens.
const ALL_HINTS_SEEN = '001001001001001001001001001001001001';

// From wherever the page starts to the main menu, tapping what the player would tap.
async function toMenu(page, { expectIntro }) {
  await game.waitDriver(page, 90000);
  if (expectIntro) {
    await game.waitWindow(page, 'intro', 30000);
    await game.tapButton(page, 'intro.skip', 30000);
  }
  const first = await game.waitFor(page, 'the legal notice or the menu', async () => {
    const w = await game.windows(page);
    if (w.includes('legalNotice')) return 'legal';
    if (w.includes('mainMenu')) return 'menu';
    return null;
  }, 60000);
  if (first === 'legal') {
    await game.tapButton(page, 'legal.accept', 30000);
    await game.waitWindow(page, 'mainMenu', 30000);
  }
  return first;
}

// PLAY (or the hint's button, which presses PLAY), then the first dungeon.
async function toDungeon(page) {
  await game.waitFor(page, 'PLAY or the hint that presses it', async () => {
    const ids = (await game.buttons(page)).map((b) => b.id);
    if (ids.includes('select.dungeon.1')) return true;
    if (ids.includes('menu.play')) { await game.tapButton(page, 'menu.play'); return false; }
    if (ids.includes('tutorial.button')) { await game.tapButton(page, 'tutorial.button'); return false; }
    return false;
  }, 30000, 500);
  await game.tapButton(page, 'select.dungeon.1');
  await game.waitWindow(page, 'dungeon', 30000);
}

// The record of tile [r, c] somewhere in the state, whatever nests it.
function findTile(state, r, c) {
  const seen = [state];
  while (seen.length) {
    const v = seen.pop();
    if (Array.isArray(v)) { seen.push(...v); continue; }
    if (v && typeof v === 'object') {
      if (v.row === r && v.column === c && 'state' in v) return v;
      seen.push(...Object.values(v));
    }
  }
  return undefined;
}

module.exports = { buildDir, serve, toMenu, toDungeon, findTile, ALL_HINTS_SEEN };
