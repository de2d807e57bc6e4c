// Spectrail's web page: turns the page's address into the game's arguments, makes sure only one tab
// owns the saved data, then loads the game (spectrail.js) onto the canvas. It gives the game the
// page's parts as `AppPage` (song picker, fullscreen, message line, new tabs, reports) and
// hands chosen or dropped songs to `Module.appAddFiles`. Depends on index.html's ids; leaves
// storage, sound and drawing to the game.
'use strict';

// How long a message stays on the line over the canvas.
var MESSAGE_MS = 6000;
// The page keeps the game's recent log lines for tests and bug reports, not the whole session.
var LOG_LINES_KEPT = 5000;

// The address's switches the game understands, each with the words it becomes on its command line.
// A switch with a value passes the value on; the game itself refuses a bad one with its log line.
var QUERY_SWITCHES = {
  autoplay: function (value) { return ['--autoplay', value]; },
  difficulty: function (value) { return ['--difficulty', value]; },
  stats: function (value) { return isOn(value) ? ['--stats'] : []; },
  touch: function (value) { return isOn(value) ? ['--touch'] : []; },
  chart: function (value) { return isOn(value) ? ['--chart-log'] : []; },
};
var FLAG_SWITCHES = { stats: true, touch: true, chart: true };

function isOn(value) {
  return value === '' || value === '1' || value === 'true' || value === 'yes' || value === 'on';
}

// `?autoplay=perfect&stats=1` -> ['--autoplay', 'perfect', '--stats']: each switch once (its first
// value), in a fixed order; unknown keys are ignored.
function argumentsFromQuery(search) {
  var query = new URLSearchParams(search);
  var args = [];
  Object.keys(QUERY_SWITCHES).forEach(function (key) {
    if (!query.has(key)) return;
    var value = query.get(key);
    if (value === '' && !FLAG_SWITCHES[key]) return;
    args = args.concat(QUERY_SWITCHES[key](value));
  });
  return args;
}

var canvas = document.getElementById('canvas');
var messageLine = document.getElementById('message');
var loadingLine = document.getElementById('loading');
var fullscreenButton = document.getElementById('fullscreen');
var songPicker = document.getElementById('songPicker');
var dropzone = document.getElementById('dropzone');
var stage = document.getElementById('stage');

window.appReports = [];
window.appLog = [];

function keepLogLine(line) {
  window.appLog.push(line);
  if (window.appLog.length > LOG_LINES_KEPT) window.appLog.shift();
}

var Module = {
  canvas: canvas,
  arguments: argumentsFromQuery(window.location.search),
  ownsData: false,
  print: function (text) {
    keepLogLine(text);
    console.log(text);
  },
  printErr: function (text) {
    keepLogLine(text);
    console.warn(text);
  },
  // emscripten's loader reports the data bundle's download here; '' once it is done.
  setStatus: function (text) {
    if (text) {
      loadingLine.textContent = text;
      loadingLine.hidden = false;
    } else {
      loadingLine.hidden = true;
    }
  },
  onRuntimeInitialized: function () {
    loadingLine.hidden = true;
  },
  onAbort: function (what) {
    showMessage('Spectrail stopped: ' + what + '. Reload the page to start again.', true);
  },
};
window.Module = Module;

// ----- the message line -----

var messageTimer = null;

// One line over the canvas; a sticky one (the game cannot go on) stays until the page is reloaded.
function showMessage(text, sticky) {
  messageLine.textContent = String(text);
  messageLine.hidden = false;
  keepLogLine('page message: ' + text);
  if (messageTimer) clearTimeout(messageTimer);
  messageTimer = null;
  if (!sticky) {
    messageTimer = setTimeout(function () {
      messageLine.hidden = true;
      messageTimer = null;
    }, MESSAGE_MS);
  }
}

// ----- songs: the picker and drag and drop -----

function addFiles(files) {
  var list = Array.prototype.slice.call(files || []);
  if (list.length === 0) return;
  if (typeof Module.appAddFiles !== 'function') {
    showMessage('Spectrail is still loading: add the songs again in a moment.');
    return;
  }
  var refused = function (e) {
    showMessage('These songs could not be added: ' + ((e && e.message) || e));
  };
  try {
    var copying = Module.appAddFiles(list);
    if (copying && typeof copying.catch === 'function') copying.catch(refused);
  } catch (e) {
    refused(e);
  }
}

songPicker.addEventListener('change', function () {
  // Copied before clearing the picker, so the same file can be chosen again later.
  var chosen = Array.prototype.slice.call(songPicker.files || []);
  songPicker.value = '';
  addFiles(chosen);
});

function draggingFiles(event) {
  var types = event.dataTransfer && event.dataTransfer.types;
  return !!types && Array.prototype.indexOf.call(types, 'Files') >= 0;
}

var dragDepth = 0;
stage.addEventListener('dragenter', function (event) {
  if (!draggingFiles(event)) return;
  event.preventDefault();
  dragDepth += 1;
  dropzone.hidden = false;
});
stage.addEventListener('dragover', function (event) {
  if (!draggingFiles(event)) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
});
stage.addEventListener('dragleave', function () {
  dragDepth = Math.max(0, dragDepth - 1);
  if (dragDepth === 0) dropzone.hidden = true;
});
stage.addEventListener('drop', function (event) {
  if (!draggingFiles(event)) return;
  event.preventDefault();
  dragDepth = 0;
  dropzone.hidden = true;
  addFiles(event.dataTransfer.files);
});
// A file dropped beside the stage would otherwise replace the game with the file itself.
window.addEventListener('dragover', function (event) { event.preventDefault(); });
window.addEventListener('drop', function (event) { event.preventDefault(); });

// ----- fullscreen -----

function fullscreenElement() {
  return document.fullscreenElement || document.webkitFullscreenElement || null;
}

function fullscreenAvailable() {
  return !!(stage.requestFullscreen || stage.webkitRequestFullscreen);
}

function setFullscreen(on) {
  if (!fullscreenAvailable()) return false;
  if (on && !fullscreenElement()) {
    var request = stage.requestFullscreen ? stage.requestFullscreen() : stage.webkitRequestFullscreen();
    if (request && request.catch) {
      request.catch(function () { showMessage('This browser refused full screen here.'); });
    }
  } else if (!on && fullscreenElement()) {
    var exit = document.exitFullscreen ? document.exitFullscreen() : document.webkitExitFullscreen();
    if (exit && exit.catch) exit.catch(function () {});
  }
  return true;
}

function updateFullscreenButton() {
  var on = !!fullscreenElement();
  fullscreenButton.title = on ? 'Leave full screen' : 'Full screen';
  fullscreenButton.setAttribute('aria-label', fullscreenButton.title);
}

fullscreenButton.addEventListener('click', function (event) {
  event.stopPropagation();
  setFullscreen(!fullscreenElement());
  canvas.focus();
});
document.addEventListener('fullscreenchange', updateFullscreenButton);
document.addEventListener('webkitfullscreenchange', updateFullscreenButton);

// ----- the browser's back acts as Escape -----

function sendEscape() {
  ['keydown', 'keyup'].forEach(function (type) {
    var event = new KeyboardEvent(type, {
      key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true, cancelable: true,
    });
    // Older engines drop keyCode from the init: the game reads it, so it is set by hand there.
    if (event.keyCode !== 27) {
      Object.defineProperty(event, 'keyCode', { get: function () { return 27; } });
      Object.defineProperty(event, 'which', { get: function () { return 27; } });
    }
    canvas.dispatchEvent(event);
  });
}

function holdBackButton() {
  history.pushState({ spectrail: true }, '');
  window.addEventListener('popstate', function () {
    // Stay on the page: one step back is one Escape (pause, close a dialog, leave a screen).
    history.pushState({ spectrail: true }, '');
    sendEscape();
  });
}

// ----- what the game calls -----

window.AppPage = {
  pickSongs: function () {
    songPicker.click();
  },
  openUrl: function (url) {
    window.open(url, '_blank', 'noopener');
  },
  setFullscreen: setFullscreen,
  showMessage: function (text) {
    showMessage(text, false);
  },
  report: function (jsonText) {
    keepLogLine('report ' + jsonText);
    try {
      window.appReports.push(JSON.parse(jsonText));
    } catch (e) {
      console.warn('A report from the game was not JSON: ' + jsonText);
    }
  },
  isTouchDevice: function () {
    return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
  },
};

// ----- starting the game -----

canvas.addEventListener('webglcontextlost', function (event) {
  event.preventDefault();
  showMessage('The graphics were lost: reload the page to go on.', true);
}, false);
canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

function loadGame() {
  Module.ownsData = true;
  fullscreenButton.hidden = !fullscreenAvailable();
  holdBackButton();
  var script = document.createElement('script');
  script.src = 'spectrail.js';
  script.async = true;
  script.onerror = function () {
    showMessage('The game could not be loaded: reload the page to try again.', true);
  };
  document.body.appendChild(script);
}

function start() {
  if (typeof WebAssembly !== 'object') {
    showMessage('Spectrail needs a browser with WebAssembly.', true);
    loadingLine.hidden = true;
    return;
  }
  if (!navigator.locks) {
    // No way to see other tabs here: play on, as a desktop with one window would.
    console.warn('This browser has no Web Locks: a second tab would not be noticed.');
    loadGame();
    return;
  }
  navigator.locks.request('spectrail-data', { ifAvailable: true }, function (lock) {
    if (!lock) {
      loadingLine.hidden = true;
      showMessage('Spectrail is already open in another tab.', true);
      return undefined;
    }
    loadGame();
    // Held for as long as this tab lives: the data stays this tab's.
    return new Promise(function () {});
  });
}

start();
