// The browser build's file system, set up before main: IndexedDB under /data (the app's data
// folder /data/NAME and the music folder /data/Music), read in before the app starts; the
// environment that points the app at them; and the flush the engine asks for after each save.
// The app names its folder and the variable that tells it where its data is (Module.appFolder,
// Module.appDataVariable) in a pre-js of its own, read before this one.
// Module.appAddFiles copies the player's chosen files into the music folder, and
// Module.appWidgetRects tells the page's tests where the app's widgets are.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = Module.appFolder || 'app';
  var dataFolder = '/data/' + folder;
  if (Module.appDataVariable) ENV[Module.appDataVariable] = dataFolder;
  ENV.HOME = '/data';
  // SDL's own driver for the page's canvas.
  ENV.SDL_VIDEODRIVER = 'emscripten';
  ENV.XDG_CONFIG_HOME = '/data/.config';
  // The program's own place: its bundled songs and help page sit in /share/NAME beside it.
  try { FS.mkdir('/bin'); } catch (e) {}
  try { FS.symlink('/bin/' + folder, '/proc/self/exe'); } catch (e) {}
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('app-storage');
  FS.syncfs(true, function (problem) {
    if (problem) console.error('Stored data could not be read: ' + problem);
    [dataFolder, '/data/Music'].forEach(function (dir) {
      try { FS.mkdir(dir); } catch (e) {}
    });
    removeRunDependency('app-storage');
  });
});

(function () {
  var flushing = false;
  var again = false;
  var retries = 0;
  Module.appFlush = function (done) {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      // A file removed while the flush listed the folder fails that flush: the next one, at once,
      // finds the folder as it now is.
      if (err && !again && (retries = (retries || 0) + 1) <= 3) again = true;
      else if (err) console.error('Saving to the browser storage failed: ' + err);
      if (!err) retries = 0;
      if (again) { again = false; Module.appFlush(done); return; }
      if (done) done(err);
    });
  };

  function freeName(name) {
    var base = name, ext = '';
    var dot = name.lastIndexOf('.');
    if (dot > 0) { base = name.substring(0, dot); ext = name.substring(dot); }
    var candidate = name;
    for (var n = 2; FS.analyzePath('/data/Music/' + candidate).exists; n++) candidate = base + ' (' + n + ')' + ext;
    return candidate;
  }

  // A size for the quota line that never says more is free, or less is needed, than is so: one
  // decimal under 10 MB (a quarter of a megabyte left is "0.2", not "0"), whole ones above.
  function megabytes(bytes, roundUp) {
    var mb = bytes / 1048576;
    var step = mb < 10 ? 10 : 1;
    var rounded = (roundUp ? Math.ceil(mb * step) : Math.floor(mb * step)) / step;
    if (!roundUp && rounded === 0 && bytes > 0) return 'less than 0.1';
    return step === 10 ? rounded.toFixed(1) : String(rounded);
  }

  // Copies File objects into /data/Music (never over a file there), flushes, then tells the game.
  Module.appAddFiles = function (fileList) {
    var files = Array.prototype.slice.call(fileList || []);
    if (!files.length) return Promise.resolve(0);
    var needed = files.reduce(function (sum, f) { return sum + f.size; }, 0);
    var estimate = (navigator.storage && navigator.storage.estimate) ? navigator.storage.estimate() : Promise.resolve(null);
    return estimate.then(function (e) {
      if (e && e.quota && e.quota - e.usage < needed) {
        var free = Math.max(0, e.quota - e.usage);
        var msg = 'Not enough storage for these songs: ' + megabytes(free, false) + ' MB free, ' +
          megabytes(needed, true) + ' MB needed.';
        if (typeof AppPage !== 'undefined' && AppPage.showMessage) AppPage.showMessage(msg);
        console.warn(msg);
        return 0;
      }
      return Promise.all(files.map(function (f) {
        return f.arrayBuffer().then(function (buffer) {
          FS.writeFile('/data/Music/' + freeName(f.name), new Uint8Array(buffer));
        });
      })).then(function () {
        return new Promise(function (resolve) {
          Module.appFlush(function () {
            Module._app_web_files_added(files.length);
            resolve(files.length);
          });
        });
      });
    });
  };
})();

// Where the game's widgets of one object name are, for the page's tests: an Array of
// {x, y, w, h, text} in CSS pixels of the canvas ([] when none is shown, and while the game is
// still loading: the wasm's functions cannot be called before its runtime has started).
Module.appWidgetRects = function (name) {
  if (!Module.calledRun || !Module._app_web_widget_rects) return [];
  return JSON.parse(Module.ccall('app_web_widget_rects', 'string', ['string'], [String(name)]));
};
