#pragma once

// What the page's script may call in the browser build (exported from the wasm module; from JS:
//   const drive = Module.cwrap('korvun_drive', 'string', ['string']);
//   JSON.parse(drive('buttons'))
// ). Every command of the automation driver works as on the desktop, with one reply line of JSON.
// In the browser the real frame callback keeps running: `state` and `buttons` read the game as
// it stands; `advance S` and `frames N` run that many logic frames at once inside the call
// (without drawing between them) on top of the frames the page plays by itself; `tap`, `tap-at`
// and `key back` go through the game's input as on the desktop, but browser tests should tap
// with real touches at the places `buttons` reports (see korvun_layout). `quit` and `screenshot`
// are refused. Before the game has started (the store is still loading) every command answers
// {"ok":false,"error":"the game has not started yet"}.

extern "C" {

// Runs one driver command; the reply stays valid until the next call.
const char* korvun_drive(const char* line);

// Where the 360 x 640 canvas lies on the page, in CSS pixels from the top left of the
// viewport: {"ok":true,"left":L,"top":T,"unit":U}; canvas point (x, y) is at page point
// (L + x * U, T + y * U). Touch a button there to tap it for real.
const char* korvun_layout(void);

// 1 once the game has drawn its first frame (the page's script also gets the event
// "korvun-first-frame" on window, with performance.now() in Module.korvunFirstFrameAt).
int korvun_started(void);

}
