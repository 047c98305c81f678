// The page's side of the web's ad network (the program's engine::WebAdNetwork):
//  - interstitials through the Ad Placement API: the AdSense script for the publisher,
//    adConfig({preloadAdBreaks: 'on', sound}) and adBreak({type: 'next', ...}), whose
//    callbacks are handed back to the program;
//  - the banner, an AdSense display ad unit in an element laid over the design's banner
//    strip at the top or bottom edge, kept there when the page is resized or turned.
// The program calls window.peaWebAds; the answers go to its exported peaWebAdAnswer:
// 0 ready, 1 unavailable (why), 2 beforeAd, 3 afterAd, 4 adBreakDone (breakStatus), each with
// the break's id. Nothing here ever waits: a script that does not load, or loads without the
// API, is answered as unavailable, and a break that never calls back is the program's to give
// up on.
'use strict';
(function () {
  var kScript = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js';
  // How long the script may take to load and start the API before it counts as unavailable.
  var kStartLimitMs = 10000;
  var client = '', test = false, state = 'idle';
  var banner = null; // {box, ins, edge, share, filled}

  function answer(what, id, text) {
    try {
      if (window.Module && Module.ccall) Module.ccall('peaWebAdAnswer', null, ['number', 'number', 'string'],
                                                      [what, id || 0, text || '']);
    } catch (e) {
      console.log('AD ANSWER LOST: ' + e);
    }
  }
  function unavailable(why) {
    if (state === 'down' || state === 'ready') return;
    state = 'down';
    console.log('AD SCRIPT UNAVAILABLE: ' + why);
    answer(1, 0, why);
  }
  // The API's documented entry points: configurations and breaks are queued on adsbygoogle,
  // which the script works through once it has loaded.
  function api(o) {
    window.adsbygoogle = window.adsbygoogle || [];
    window.adsbygoogle.push(o);
  }

  // Where the design rectangle (768 x 1136 units) lies on the page, in CSS pixels: the page
  // says (peaDesignRect, {x, y, width, height}); until it can, the canvas's box.
  function designRect() {
    var r = typeof window.peaDesignRect === 'function' ? window.peaDesignRect() : null;
    if (r && r.width > 0 && r.height > 0) return {left: r.x, top: r.y, width: r.width, height: r.height};
    r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  }
  function placeBanner() {
    if (!banner || banner.box.style.display === 'none') return;
    var r = designRect(), h = r.height * banner.share;
    var s = banner.box.style;
    s.left = r.left + 'px';
    s.width = r.width + 'px';
    s.height = h + 'px';
    s.top = (banner.edge === 'bottom' ? r.top + r.height - h : r.top) + 'px';
  }

  window.peaWebAds = {
    start: function (publisherId, testMode, soundOn) {
      if (state !== 'idle') return;
      client = publisherId;
      test = testMode;
      state = 'starting';
      var ready = function () {
        clearTimeout(limit);
        if (state !== 'starting') return;
        state = 'ready';
        answer(0);
      };
      // onReady waits for the first preload; a script that has loaded and taken over the queue
      // is the API even when that preload is slow (its breaks then answer for themselves).
      var limit = setTimeout(function () {
        if (window.adsbygoogle && window.adsbygoogle.loaded === true) ready();
        else unavailable('the ad API did not start within ' + kStartLimitMs / 1000 + ' s');
      }, kStartLimitMs);
      api({preloadAdBreaks: 'on', sound: soundOn ? 'on' : 'off', onReady: ready});
      var s = document.createElement('script');
      s.async = true;
      s.crossOrigin = 'anonymous';
      // The game asks for a break at every fourth change of screen; the API's own spacing of
      // ads stays as short as it allows.
      s.setAttribute('data-ad-frequency-hint', '30s');
      if (test) s.setAttribute('data-adbreak-test', 'on');
      s.src = kScript + '?client=' + encodeURIComponent(client);
      s.onerror = function () {
        clearTimeout(limit);
        unavailable('the ad script did not load (offline, or blocked)');
      };
      document.head.appendChild(s);
    },
    sound: function (on) {
      if (state === 'starting' || state === 'ready') api({sound: on ? 'on' : 'off'});
    },
    adBreak: function (id, name) {
      try {
        api({
          type: 'next',
          name: name,
          beforeAd: function () { answer(2, id); },
          afterAd: function () { answer(3, id); },
          adBreakDone: function (info) { answer(4, id, (info && info.breakStatus) || 'other'); },
        });
      } catch (e) {
        answer(4, id, 'error');
      }
    },
    showBanner: function (unit, edge, share) {
      if (!banner) {
        var box = document.createElement('div');
        box.id = 'peaBanner';
        box.style.cssText = 'position: fixed; z-index: 1; overflow: hidden; display: none; background: #2a1b3d;';
        var ins = document.createElement('ins');
        ins.className = 'adsbygoogle';
        ins.style.cssText = 'display: block; width: 100%; height: 100%;';
        ins.setAttribute('data-ad-client', client);
        ins.setAttribute('data-ad-slot', unit);
        if (test) ins.setAttribute('data-adtest', 'on');
        box.appendChild(ins);
        document.body.appendChild(box);
        // A unit the network could not fill shows the strip's plain backdrop.
        var style = document.createElement('style');
        style.textContent = '#peaBanner ins.adsbygoogle[data-ad-status="unfilled"] { display: none !important; }';
        document.head.appendChild(style);
        banner = {box: box, ins: ins, filled: false};
        var follow = function () { placeBanner(); };
        window.addEventListener('resize', follow);
        window.addEventListener('orientationchange', follow);
        if (window.ResizeObserver) new ResizeObserver(follow).observe(document.getElementById('canvas'));
      }
      banner.edge = edge;
      banner.share = share;
      banner.box.style.display = 'block';
      placeBanner();
      // A display unit is filled once, when it first has its size on the page.
      if (!banner.filled) {
        banner.filled = true;
        try {
          api({});
        } catch (e) {
          console.log('AD BANNER NOT FILLED: ' + e);
        }
      }
    },
    hideBanner: function () {
      if (banner) banner.box.style.display = 'none';
    },
  };
})();
