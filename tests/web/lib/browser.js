'use strict';
// Debian's chromium through playwright-core, as a phone: touch, a phone-sized viewport,
// a fresh profile per test unless one is passed in.
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

function chromiumPath() {
  if (process.env.KORVUN_CHROMIUM) return process.env.KORVUN_CHROMIUM;
  try {
    const p = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
    if (p) return p;
  } catch (e) { /* fall through to the Debian path */ }
  return '/usr/bin/chromium';
}

const VIEWPORT = { width: 390, height: 844 };

function launchArgs() {
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
  ];
  // chromium refuses to run as root with its sandbox on.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

function freshProfile(tag) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `korvun-web-${tag}-`));
}

// One browser on `profileDir` (a directory kept between launches for the profile tests).
async function launchPhone({ profileDir, ratio = 1, viewport = VIEWPORT } = {}) {
  const dir = profileDir || freshProfile('profile');
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(),
    headless: true,
    args: launchArgs(),
    viewport,
    screen: viewport,
    isMobile: true,
    hasTouch: true,
    deviceScaleFactor: ratio,
    serviceWorkers: 'allow',
  });
  const page = context.pages()[0] || await context.newPage();
  const log = [];
  const hook = (p) => {
    p.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
    p.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
  };
  hook(page);
  context.on('page', hook);
  return { context, page, profileDir: dir, log, ownsProfile: !profileDir };
}

async function closePhone(phone, { keepProfile = false } = {}) {
  await phone.context.close();
  if (phone.ownsProfile && !keepProfile) fs.rmSync(phone.profileDir, { recursive: true, force: true });
}

module.exports = { chromiumPath, launchArgs, launchPhone, closePhone, freshProfile, VIEWPORT };
