// A local stand-in for the AdSense script (adsbygoogle.js) and its Ad Placement API, served in
// its place to the page under test. It works as the documented API does: whatever the page
// pushed onto window.adsbygoogle before it loaded is handled first, then push handles each
// object as it comes: adConfig's ({preloadAdBreaks, sound, onReady}), adBreak's ({type, name,
// beforeAd, afterAd, adBreakDone}), and the {} that fills a display unit (<ins class=adsbygoogle>).
//
// The test chooses each break's outcome in window.peaStandIn.statuses (set before the page
// loads), one per break, in order:
//   'viewed'  an ad is shown: beforeAd, a full-page card until the test calls
//             peaStandIn.close() (or at once with 'viewed-now'), then afterAd and adBreakDone;
//   'silent'  nothing ever comes back;
//   any other breakStatus: adBreakDone with it, no ad shown.
// Everything it was asked is logged in peaStandIn.log.
'use strict';
(function () {
  var ctl = window.peaStandIn = window.peaStandIn || {};
  ctl.statuses = ctl.statuses || [];
  ctl.log = ctl.log || [];
  ctl.showing = false;
  var later = function (fn) { setTimeout(fn, 30); };

  function adConfig(o) {
    ctl.log.push({config: {preloadAdBreaks: o.preloadAdBreaks, sound: o.sound}});
    if (typeof o.onReady === 'function') later(o.onReady);
  }
  function adBreak(o) {
    var status = ctl.statuses.length ? ctl.statuses.shift() : 'viewed-now';
    ctl.log.push({break: {type: o.type, name: o.name, status: status}});
    var info = function (s) {
      return {breakType: o.type, breakName: o.name, breakFormat: 'interstitial', breakStatus: s};
    };
    if (status === 'silent') return;
    if (status !== 'viewed' && status !== 'viewed-now') {
      later(function () { o.adBreakDone(info(status)); });
      return;
    }
    later(function () {
      if (o.beforeAd) o.beforeAd();
      ctl.showing = true;
      var card = document.createElement('div');
      card.id = 'standInInterstitial';
      card.textContent = 'Stand-in interstitial';
      card.style.cssText = 'position: fixed; inset: 0; z-index: 10; background: rgba(0,0,0,0.8); color: #fff;';
      document.body.appendChild(card);
      ctl.close = function () {
        ctl.close = null;
        card.remove();
        ctl.showing = false;
        if (o.afterAd) o.afterAd();
        if (o.adBreakDone) o.adBreakDone(info('viewed'));
      };
      if (status === 'viewed-now') later(ctl.close);
    });
  }
  function fillUnit() {
    var ins = document.querySelector('ins.adsbygoogle:not([data-ad-status])');
    if (!ins) return;
    ctl.log.push({unit: {client: ins.getAttribute('data-ad-client'), slot: ins.getAttribute('data-ad-slot'),
                         test: ins.getAttribute('data-adtest'), width: ins.offsetWidth, height: ins.offsetHeight}});
    ins.setAttribute('data-ad-status', 'filled');
    var ad = document.createElement('div');
    ad.className = 'standInDisplayAd';
    ad.textContent = 'Stand-in display ad';
    ad.style.cssText = 'width: 100%; height: 100%; background: #3a8; color: #fff;';
    ins.appendChild(ad);
  }
  function handle(o) {
    if (o && o.type) adBreak(o);
    else if (o && ('preloadAdBreaks' in o || 'sound' in o || 'onReady' in o)) adConfig(o);
    else fillUnit();
  }

  var queued = Array.isArray(window.adsbygoogle) ? window.adsbygoogle : [];
  window.adsbygoogle = {loaded: true, push: handle};
  queued.forEach(handle);
})();
