// Sound in the browser starts with the player's first gesture. SDL's audio asks the page to resume
// its AudioContext on keydown, mousedown and touchstart, but a browser counts a touch as a gesture
// only when the finger lifts (touchend, pointerup, click): on a phone the context stayed suspended,
// and the game's clock, which follows the samples played, stood still. Every gesture the browser
// honours resumes it here, as long as it is suspended.
(function () {
  // The workers load this file too; only the page has gestures.
  if (typeof document === 'undefined') return;
  function resume() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended' && context.resume) context.resume();
  }
  ['touchend', 'pointerup', 'click', 'keydown', 'mousedown'].forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
})();
