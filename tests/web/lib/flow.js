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

// From the start of the page to the main menu, tapping what the player would tap. The legal
// notice comes over the menu on a first launch only.
async function toMenu(page, { expectIntro, expectLegal = expectIntro }) {
  await game.waitDriver(page, 90000);
  if (expectIntro) {
    await game.waitWindow(page, 'intro', 30000);
    await game.tapButton(page, 'intro.skip', 30000);
  }
  if (expectLegal) {
    await game.waitWindow(page, 'legalNotice', 60000);
    await game.tapButton(page, 'legal.accept', 30000);
  }
  await menuTakesTaps(page);
}

// The menu is up and nothing lies over it but perhaps the hint that presses PLAY.
async function menuTakesTaps(page, timeoutMs = 60000) {
  await game.waitFor(page, 'the main menu taking taps', async () => {
    const ids = (await game.buttons(page)).map((b) => b.id);
    return ids.includes('menu.play') || ids.includes('tutorial.button');
  }, timeoutMs);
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

// Every tile record in the state, whatever nests it.
function allTiles(state) {
  const out = [];
  const seen = [state];
  while (seen.length) {
    const v = seen.pop();
    if (Array.isArray(v)) { seen.push(...v); continue; }
    if (v && typeof v === 'object') {
      if (typeof v.row === 'number' && typeof v.column === 'number' && 'state' in v) out.push(v);
      else seen.push(...Object.values(v));
    }
  }
  return out;
}

// The record of tile [r, c] of the sector on screen.
function findTile(state, r, c) {
  let sector = state.dungeon && state.dungeon.ActualSector;
  if (sector && typeof sector === 'object') sector = sector.Index;
  return allTiles(state).find((t) => t.row === r && t.column === c &&
    (sector === undefined || t.sector === undefined || t.sector === sector));
}

// Into the floor until its tiles take taps, past the hint that comes first; a tile that
// the game says would react to a tap.
async function firstTile(page) {
  return game.waitFor(page, 'a tile that takes a tap', async () => {
    const bs = await game.buttons(page);
    if (bs.some((b) => b.id === 'tutorial.button')) { await game.tapButton(page, 'tutorial.button'); return null; }
    const tiles = bs.filter((b) => /^tile\.\d+\.\d+$/.test(b.id));
    if (!tiles.length) return null;
    const state = await game.mustDrive(page, 'state');
    const live = tiles.find((b) => {
      const [, r, c] = b.id.split('.').map(Number);
      const t = findTile(state, r, c);
      return t && t.interactable;
    });
    return live || null;
  }, 30000, 500);
}

// One frame of the page's own loop, so that the game has taken the touch just dispatched.
async function nextFrame(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// Plays the dungeon on screen to its end by real touches: the game's scripted player says what
// it would tap (`next-tap`) and where, the touch goes there, and `advance` hurries the motions
// the tap starts. Ends back in the main menu.
async function playDungeonByTouch(page, { maxMoves = 6000 } = {}) {
  let taps = 0, tiles = 0, waits = 0;
  for (let i = 0; i < maxMoves; ++i) {
    const move = await game.mustDrive(page, 'next-tap');
    if (move.move === 'left') return { taps, tiles, waits };
    if (move.move === 'tap') {
      const p = game.toPage(await game.mapping(page), move.x, move.y);
      await page.touchscreen.tap(p.x, p.y);
      await nextFrame(page);
      ++taps;
      if (move.id.startsWith('tile.')) ++tiles;
    } else {
      ++waits;
    }
    await game.mustDrive(page, `advance ${move.settle}`);
  }
  throw new Error(`the dungeon did not end within ${maxMoves} moves (${taps} taps, ${waits} waits)`);
}

module.exports = { buildDir, serve, toMenu, menuTakesTaps, toDungeon, findTile, allTiles, firstTile, playDungeonByTouch,
  nextFrame, ALL_HINTS_SEEN };
