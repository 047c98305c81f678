// Runs inside the program's JavaScript before it starts (emcc --pre-js).
//
// The player's data folder lives in the browser's storage (IndexedDB, through emscripten's
// IDBFS): read into memory before main() starts, and written back after every save the game
// makes and when the page goes away. A save is written back once at a time; one asked for
// meanwhile follows when it is done.
Module.peaDataDir = Module.peaDataDir || '/persistent';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = Module.peaDataDir;
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('pea-storage');
  FS.syncfs(true, function (err) {
    if (err) console.log('SAVED DATA CANNOT BE READ FROM THE BROWSER: ' + err + ' (starting without it)');
    removeRunDependency('pea-storage');
  });
});

(function () {
  var writing = false, again = false;
  Module.peaPersist = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.log('SAVED DATA NOT WRITTEN TO THE BROWSER: ' + err);
      if (again) {
        again = false;
        Module.peaPersist();
      } else if (Module.peaPersisted) {
        Module.peaPersisted(!err);
      }
    });
  };
  if (typeof window !== 'undefined') {
    window.addEventListener('pagehide', function () { Module.peaPersist(); });
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') Module.peaPersist();
    });
  }
})();

// The scene on screen as the --dump JSON (an object), for the page and its tests.
Module.peaScene = function () {
  return JSON.parse(UTF8ToString(Module._peaSceneDump()));
};
