// Runs inside the program's JavaScript before it starts (emcc --pre-js).
//
// The player's data folder lives in the browser's storage (IndexedDB, through emscripten's
// IDBFS): read into memory before main() starts, and written back after every save the game
// makes and when the page goes away. A save is written back once at a time; one asked for
// meanwhile follows when it is done.
//
// One page per store: the page that holds the browser's lock on it (navigator.locks) writes
// it; a second tab is told so by the game (Module.peaRecordInUse) and may take the store over,
// which takes the lock from the first tab (whose game is told in turn) and reads the store
// afresh. A write that the browser refuses or drops (IDBFS calls back on neither an aborted
// transaction nor a closed connection) is noticed by its own events or, failing those, by a
// watchdog; it is reported to the game once, tried again, and the connection opened anew,
// since clearing the site's data closes it. Once the record holds a prize, the page asks the
// browser to keep its storage (navigator.storage.persist()).
Module.peaDataDir = Module.peaDataDir || '/persistent';

(function () {
  var lockName = 'prize-egg-arcade-record';
  var owner = true;           // this page may write the store
  var writing = false, again = false;
  var failing = false;        // the last write failed: reported, retried
  var retryTimer = null, retryDelay = 0;
  var askedToKeep = false;
  var pending = null;         // ends the write in progress: fn(error or null)

  function log(line) { console.log(line); }

  // IDBFS keeps one connection per store: it is dropped when the browser closes it (site data
  // cleared), and every read-write transaction of a write reports its abort here.
  function watchConnections() {
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function (name, callback) {
      getDB(name, function (err, db) {
        if (db && !db.peaWatched) {
          db.peaWatched = true;
          var drop = function () { if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name]; };
          db.addEventListener('close', drop);
          db.addEventListener('versionchange', function () { drop(); db.close(); });
          var transaction = db.transaction;
          db.transaction = function () {
            var t;
            try {
              t = transaction.apply(db, arguments);
            } catch (e) {
              drop();
              if (pending) pending(e);
              throw e;
            }
            t.addEventListener('abort', function () {
              if (pending) pending(t.error || new Error('the write was aborted'));
            });
            return t;
          };
        }
        try {
          callback(err, db);
        } catch (e) {
          if (pending) pending(e);
          else throw e;
        }
      });
    };
  }

  // 1: full, 2: blocked (or a private window), 3: anything else.
  function kindOf(err) {
    var name = (err && err.name) || '';
    var text = String((err && err.message) || err || '');
    if (name === 'QuotaExceededError' || /quota|space|full/i.test(text)) return 1;
    if (name === 'SecurityError' || name === 'InvalidStateError' || /denied|blocked|not allowed|private/i.test(text))
      return 2;
    return 3;
  }

  function report(err) {
    log('SAVED DATA NOT WRITTEN TO THE BROWSER: ' + ((err && (err.name || err.message)) || err) +
        (failing ? '' : ' (the game tells the player and tries again)'));
    if (failing) return;
    failing = true;
    if (Module._peaStorageProblem) Module._peaStorageProblem(kindOf(err));
  }

  function retryLater() {
    if (retryTimer) return;
    retryDelay = Math.min(retryDelay ? retryDelay * 2 : 2000, 30000);
    retryTimer = setTimeout(function () { retryTimer = null; Module.peaPersist(); }, retryDelay);
  }

  // Whether the record (as written) holds a prize: then the storage is worth keeping.
  function keepOnceThereIsAPrize() {
    if (askedToKeep || typeof navigator === 'undefined' || !navigator.storage || !navigator.storage.persist) return;
    var text;
    try {
      text = FS.readFile(Module.peaDataDir + '/userShopData.json', {encoding: 'utf8'});
    } catch (e) {
      return;
    }
    if (!/"awarded":\s*true/.test(text)) return;
    askedToKeep = true;
    navigator.storage.persist().then(function (kept) {
      log('BROWSER STORAGE ' + (kept ? 'KEPT' : 'MAY BE CLEARED BY THE BROWSER') + ' (asked once the player had a prize)');
      Module.peaStorageKept = kept;
    }, function () {});
  }

  Module.peaPersist = function () {
    if (!owner) return;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    var watchdog = setTimeout(function () { end(new Error('the browser did not answer')); }, 15000);
    var ended = false;
    function end(err) {
      if (ended) return;
      ended = true;
      pending = null;
      clearTimeout(watchdog);
      writing = false;
      if (err) {
        report(err);
        // The next try opens the store afresh: a connection that failed once may stay broken.
        Object.keys(IDBFS.dbs).forEach(function (name) {
          try { IDBFS.dbs[name].close(); } catch (e) {}
          delete IDBFS.dbs[name];
        });
        retryLater();
      } else {
        if (failing) log('SAVED DATA WRITTEN TO THE BROWSER AGAIN');
        failing = false;
        retryDelay = 0;
        keepOnceThereIsAPrize();
      }
      if (again) {
        again = false;
        Module.peaPersist();
      } else if (Module.peaPersisted) {
        Module.peaPersisted(!err);
      }
    }
    pending = end;
    try {
      FS.syncfs(false, function (err) { end(err || null); });
    } catch (e) {
      end(e);
    }
  };

  // Takes the store over from the tab that holds it, reads it afresh, then lets the game go on.
  Module.peaTakeOver = function () {
    function reload() {
      owner = true;
      FS.syncfs(true, function (err) {
        if (err) log('SAVED DATA CANNOT BE READ FROM THE BROWSER: ' + err);
        Module._peaDocumentsTakenOver();
      });
    }
    if (typeof navigator === 'undefined' || !navigator.locks) return reload();
    hold({steal: true}, reload);
  };

  // Holds the lock for as long as the page lives; `granted(held)` says whether it was had.
  // Another tab that steals it ends this page's writes and tells the game.
  function hold(options, granted) {
    navigator.locks.request(lockName, options, function (lock) {
      if (!lock) return granted(false);
      granted(true);
      return new Promise(function () {});
    }).catch(function (e) {
      if (!e || e.name !== 'AbortError') return log('BROWSER LOCK FAILED: ' + e);
      owner = false;
      Module.peaRecordOwned = false;
      log('THE GAME WAS OPENED IN ANOTHER TAB: this one no longer saves');
      if (Module._peaDocumentsTakenAway) Module._peaDocumentsTakenAway();
    });
  }

  // The player's own copy of the record ("Export progress"): a download. Says whether it started.
  Module.peaOfferFile = function (name, bytes) {
    if (typeof document === 'undefined') return 0;
    var url = URL.createObjectURL(new Blob([bytes], {type: 'application/json'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    return 1;
  };

  // "Import progress": the file the player picks goes to the game (nothing when cancelled).
  Module.peaPickFile = function () {
    var answered = false;
    function answer(bytes) {
      if (answered) return;
      answered = true;
      if (!bytes) return Module._peaFilePicked(0, 0);
      var at = Module._malloc(bytes.length || 1);
      HEAPU8.set(bytes, at);
      Module._peaFilePicked(at, bytes.length);
      Module._free(at);
    }
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.style.display = 'none';
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      input.remove();
      if (!file) return answer(null);
      if (file.size > (4 << 20)) {
        answered = true;
        return Module._peaFilePicked(0, -1); // too large to be a copy
      }
      file.arrayBuffer().then(function (b) { answer(new Uint8Array(b)); }, function () { answer(null); });
    });
    input.addEventListener('cancel', function () { input.remove(); answer(null); });
    document.body.appendChild(input);
    input.click();
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var dir = Module.peaDataDir;
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    watchConnections();
    addRunDependency('pea-storage');
    FS.syncfs(true, function (err) {
      if (err) log('SAVED DATA CANNOT BE READ FROM THE BROWSER: ' + err + ' (starting without it)');
      removeRunDependency('pea-storage');
    });
    if (typeof navigator !== 'undefined' && navigator.locks) {
      addRunDependency('pea-lock');
      hold({ifAvailable: true}, function (held) {
        Module.peaRecordOwned = held;
        Module.peaRecordInUse = !held;
        owner = held;
        removeRunDependency('pea-lock');
      });
    }
  });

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
