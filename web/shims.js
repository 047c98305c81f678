// JavaScript library pieces the browser build links (emcc --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio asks for this when it makes its AudioContext. Browsers start such a context
  // suspended until the page has been touched, and count only some events as a touch (on
  // phones the end of a touch, not its start): the context is resumed on each of them until
  // it runs. While the game holds its sound (a hidden page, an ad break) a touch leaves it be.
  $autoResumeAudioContext: function(ctx) {
    var events = ['pointerdown', 'pointerup', 'mousedown', 'touchend', 'keydown', 'click'];
    function resume() {
      if (ctx.state === 'running') {
        events.forEach(function(e) { document.removeEventListener(e, resume, true); });
        return;
      }
      if (!ctx.peaHeld) ctx.resume();
    }
    events.forEach(function(e) { document.addEventListener(e, resume, true); });
  },
  // The game's audio output held (a hidden page, an ad break) or let go: SDL's AudioContext is
  // suspended, not only fed silence, and resumed when let go. Nothing without a context (node).
  peaHoldAudioContext: function(held) {
    var ctx = typeof Module !== 'undefined' && Module['SDL2'] && Module['SDL2'].audioContext;
    if (!ctx) return;
    ctx.peaHeld = held !== 0;
    if (held) {
      if (ctx.state === 'running') ctx.suspend();
    } else if (ctx.state === 'suspended') {
      ctx.resume();
    }
  },
});
