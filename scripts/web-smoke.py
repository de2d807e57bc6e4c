#!/usr/bin/env python3
# The browser build's smoke test: drives Debian's headless Chromium over the DevTools protocol on the
# served page, as a phone (412x915, touch) would be used: splash, tap, "+ Add Songs" with two songs
# picked through the file chooser, one game at MEDIUM by the perfect autoplay, the result, a reload that
# keeps the best score; then a file that is no MP3, a full storage quota, a second tab and the back
# button. Writes a screenshot per step and the figures the game reports. Depends on python3-websocket
# (Debian) and a chromium on PATH; the songs and the server come from web-smoke.sh.
import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import websocket

VIEW_W, VIEW_H = 412, 915


class SmokeFailure(Exception):
    pass


class DevTools:
    """One WebSocket to the browser; pages are reached through flat sessions on it."""

    def __init__(self, url):
        # Chromium refuses DevTools connections that send an Origin it was not told to allow.
        self.ws = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None, timeout=120):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        deadline = time.time() + timeout
        while time.time() < deadline:
            reply = self._read(deadline - time.time())
            if reply is None:
                continue
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise SmokeFailure(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)
        raise SmokeFailure(f"{method}: no answer in {timeout} s")

    def _read(self, seconds):
        self.ws.settimeout(max(0.05, seconds))
        try:
            return json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None

    def pump(self, seconds=0.05):
        """Reads the events that arrived, for at most `seconds`."""
        deadline = time.time() + seconds
        while True:
            reply = self._read(max(0.01, deadline - time.time()))
            if reply is not None and "method" in reply:
                self.events.append(reply)
            if reply is None or time.time() >= deadline:
                return

    def take_event(self, method, session, timeout):
        deadline = time.time() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method and event.get("sessionId") == session:
                    return self.events.pop(i)["params"]
            if time.time() >= deadline:
                raise SmokeFailure(f"no {method} within {timeout} s")
            self.pump(0.2)


class Page:
    """One tab: evaluate, tap, screenshot, and the game's reports and log lines."""

    def __init__(self, tools, target_id, shots, log_path):
        self.tools = tools
        self.session = tools.send("Target.attachToTarget", {"targetId": target_id, "flatten": True})["sessionId"]
        self.target_id = target_id
        self.shots = shots
        self.log = open(log_path, "a", encoding="utf-8")
        self.lines = []
        self.reports_seen = 0
        self.unread = []

    def call(self, method, params=None, timeout=120):
        result = self.tools.send(method, params, self.session, timeout)
        self.drain()
        return result

    def drain(self):
        keep = []
        for event in self.tools.events:
            if event.get("sessionId") != self.session or event["method"] != "Runtime.consoleAPICalled":
                keep.append(event)
                continue
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"])
            self.lines.append(text)
            self.log.write(text + "\n")
        self.log.flush()
        self.tools.events = keep

    def setup_phone(self):
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": VIEW_W, "height": VIEW_H, "deviceScaleFactor": 1, "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.call("Page.setInterceptFileChooserDialog", {"enabled": True})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise SmokeFailure(f"page error in {expression!r}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def open(self, url):
        self.lines.clear()
        self.reports_seen = 0
        self.unread = []
        self.call("Page.navigate", {"url": url})

    def reload(self):
        self.evaluate("window.smokeOldDocument = true")
        self.call("Page.reload", {"ignoreCache": True})
        # Until the new document stands, the old one's reports would still be read.
        self.wait_for("!window.smokeOldDocument", 30, "the reloaded page")
        self.lines.clear()
        self.reports_seen = 0
        self.unread = []

    def screenshot(self, name):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        path = os.path.join(self.shots, name)
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print(f"  screenshot {path}", flush=True)

    def tap(self, x, y):
        point = {"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        time.sleep(0.08)
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def wait_for(self, expression, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            self.tools.pump(0.25)
            self.drain()
            self.check_alive()
        raise SmokeFailure(f"{what}: not within {timeout} s")

    def new_reports(self):
        """The reports not read yet, oldest first; each is read once."""
        reports = self.evaluate(f"(window.appReports || []).slice({self.reports_seen})") or []
        self.reports_seen += len(reports)
        self.unread.extend(reports)
        unread, self.unread = self.unread, []
        return unread

    def wait_report(self, accept, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            reports = self.new_reports()
            for i, report in enumerate(reports):
                if accept(report):
                    self.unread = reports[i + 1:] + self.unread
                    return report
            self.tools.pump(0.25)
            self.drain()
            self.check_alive()
        raise SmokeFailure(f"{what}: no such report within {timeout} s")

    def widgets(self, name):
        """The game's visible ui objects of that name: {x, y, w, h, text} each, from its test hook
        ([] while the game is still loading)."""
        rects = self.evaluate(
            "typeof Module === 'undefined' ? [] : typeof Module.appWidgetRects === 'function' ? "
            f"Module.appWidgetRects({json.dumps(name)}) : Module.calledRun ? null : []")
        if rects is None:
            raise SmokeFailure("the game has no Module.appWidgetRects to find its buttons with")
        return rects

    def widget(self, name, text=None, timeout=30):
        """The first visible ui object of that name (whose texts contain `text`), once it is there."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for r in self.widgets(name):
                if text is None or text.lower() in str(r.get("text", "")).lower():
                    return r
            self.tools.pump(0.25)
            self.drain()
            self.check_alive()
        raise SmokeFailure(f"no {name}{' reading ' + repr(text) if text else ''} on screen within {timeout} s")

    def tap_widget(self, name, text=None, timeout=30):
        r = self.widget(name, text, timeout)
        self.tap(r["x"] + r["w"] / 2, r["y"] + r["h"] / 2)
        return r

    def check_alive(self):
        """A game that refused its words or whose worker died will never get on: say so at once."""
        for line in self.lines:
            if "unknown option" in line or "function signature mismatch" in line or "Spectrail stopped" in line:
                raise SmokeFailure(f"the game says: {line} (the page's arguments: {self.evaluate('Module.arguments')})")

    def choose_files(self, paths, timeout=20):
        """Answers the file chooser the game just opened, as a person picking these files would."""
        chooser = self.tools.take_event("Page.fileChooserOpened", self.session, timeout)
        self.call("DOM.setFileInputFiles", {"files": paths, "backendNodeId": chooser["backendNodeId"]})

    def message(self):
        return self.evaluate("(function(){var m=document.getElementById('message');"
                             "return m && !m.hidden ? m.textContent : '';})()")


def launch_browser(profile, log_path):
    flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             *os.environ.get("SPECTRAIL_SMOKE_CHROMIUM_FLAGS", "").split(),
             f"--user-data-dir={profile}", "--remote-debugging-port=0", "--window-size=412,915"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    browser = shutil.which("chromium") or "/usr/bin/chromium"
    log = open(log_path, "w")
    process = subprocess.Popen([browser, *flags, "about:blank"], stdout=log, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.time() + 60
    while time.time() < deadline:
        if process.poll() is not None:
            raise SmokeFailure(f"chromium exited with {process.returncode}: see {log_path}")
        if os.path.exists(port_file):
            lines = open(port_file).read().split()
            if len(lines) >= 2:
                return process, f"ws://127.0.0.1:{lines[0]}{lines[1]}"
        time.sleep(0.1)
    raise SmokeFailure("chromium gave no DevTools port within 60 s")


def first_page(tools):
    for target in tools.send("Target.getTargets")["targetInfos"]:
        if target["type"] == "page":
            return target["targetId"]
    return tools.send("Target.createTarget", {"url": "about:blank"})["targetId"]


def clock_seconds(text):
    """'01:00' or '1:02:03' in a row's texts -> seconds; None when the row shows no length."""
    for part in str(text).split("|"):
        bits = part.strip().split(":")
        if len(bits) in (2, 3) and all(b.isdigit() for b in bits):
            seconds = 0
            for b in bits:
                seconds = seconds * 60 + int(b)
            return seconds
    return None


def shows_number(text, number):
    """Whether one of a row's texts reads `number`, however the culture groups its digits."""
    return any("".join(c for c in part if c.isdigit()) == str(number) for part in str(text).split("|"))


def start_from_splash(page, shots, label):
    page.widget("TapToStart", timeout=90)
    time.sleep(1)
    if shots:
        page.screenshot(f"web-{label}-splash.png")
    page.tap(VIEW_W / 2, VIEW_H / 2)
    page.widget("AddSongsButton", timeout=60)
    time.sleep(1.5)


def add_songs(page, paths):
    page.tap_widget("AddSongsButton")
    page.choose_files(paths)


def check_durations(page, expected):
    """Each chosen song has its row in the album browser, with its length as the file has it."""
    for name, seconds in expected.items():
        title = os.path.splitext(name)[0]
        row = page.widget("AlbumRow", title, timeout=90)
        listed = clock_seconds(row.get("text"))
        if listed is None or abs(listed - seconds) > 1.0:
            raise SmokeFailure(f"{title} is listed as {row.get('text')!r}, the file lasts {seconds:.1f} s")
        print(f"  listed: {row.get('text')}", flush=True)


def check_library_report(page, expected, absent=(), timeout=90):
    """The game's {"library": [...]} report after a scan: every chosen song in it with its length
    as the file has it, none of `absent`; the report is returned."""
    def titled(report, title):
        return [s for s in report["library"] if title.lower() == str(s.get("title", "")).lower()]

    def complete(report):
        if not isinstance(report.get("library"), list):
            return False
        return all(titled(report, os.path.splitext(name)[0]) for name in expected)

    report = page.wait_report(complete, timeout, "a library report with both chosen songs")
    for name, seconds in expected.items():
        song = titled(report, os.path.splitext(name)[0])[0]
        if abs(float(song.get("duration", -1)) - seconds) > 0.1:
            raise SmokeFailure(f"the library report gives {name} {song.get('duration')} s, the file lasts {seconds:.2f} s")
    for title in absent:
        if titled(report, title):
            raise SmokeFailure(f"the library report lists {title}, which is no song")
    print(f"  library report: {[(s['title'], s['duration'], s['score']) for s in report['library']]}", flush=True)
    return report


def chart_lines(lines):
    notes = []
    for line in lines:
        if not line.startswith("{"):
            continue
        try:
            note = json.loads(line)
        except ValueError:
            continue
        if isinstance(note, dict) and set(note) == {"beat", "lane"}:
            notes.append(note)
    return notes


def compare_charts(web, desktop, out):
    """How far the web run's notes are from the desktop's chart: each desktop note is paired with the web
    note of the same lane nearest in time (within 50 ms); the rest are notes only one of them has."""
    tolerance = 0.05
    unpaired = sorted(web, key=lambda n: n["beat"])
    pairs, only_desktop = [], []
    for note in sorted(desktop, key=lambda n: n["beat"]):
        best = None
        for i, other in enumerate(unpaired):
            if other["beat"] > note["beat"] + tolerance:
                break
            if other["lane"] == note["lane"] and abs(other["beat"] - note["beat"]) <= tolerance:
                if best is None or abs(other["beat"] - note["beat"]) < abs(unpaired[best]["beat"] - note["beat"]):
                    best = i
        if best is None:
            only_desktop.append(note)
        else:
            pairs.append((note, unpaired.pop(best)))
    offsets = [abs(a["beat"] - b["beat"]) for a, b in pairs]
    summary = {
        "webNotes": len(web), "desktopNotes": len(desktop), "paired": len(pairs),
        "identical": sum(1 for d in offsets if d < 1e-6), "onlyDesktop": len(only_desktop), "onlyWeb": len(unpaired),
        "maxPairedBeatDifferenceMs": round(1000 * max(offsets), 3) if offsets else None,
    }
    with open(os.path.join(out, "chart-compare.json"), "w") as f:
        json.dump({**summary, "onlyDesktopNotes": only_desktop, "onlyWebNotes": unpaired}, f)
        f.write("\n")
    return summary


ESTIMATE = "navigator.storage.estimate().then(function(e){return [e.usage, e.quota];})"
QUOTA_LEFT = 256 * 1024


def fill_quota(page, origin):
    """Leaves the page a quarter of a megabyte of storage. DevTools' quota override is tried first;
    where this chromium does not apply it to the page's estimate, the page's own estimate is made to
    answer the same (the copy of the songs is then never started, as with a real full quota)."""
    usage, _ = page.evaluate(ESTIMATE)
    quota = int(usage) + QUOTA_LEFT
    page.call("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": quota})
    seen_usage, seen_quota = page.evaluate(ESTIMATE)
    if seen_quota <= quota:
        how = "Storage.overrideQuotaForOrigin"
    else:
        how = "navigator.storage.estimate answering the quota (this chromium's override leaves it alone)"
        page.evaluate("(function(){var real=navigator.storage.estimate.bind(navigator.storage);"
                      f"navigator.storage.estimate=function(){{return real().then(function(e){{"
                      f"return {{usage:e.usage, quota:e.usage + {QUOTA_LEFT}}};}});}};return true;}})()")
        seen_usage, seen_quota = page.evaluate(ESTIMATE)
    print(f"  storage: {seen_usage} bytes used of a quota of {seen_quota}, through {how}", flush=True)
    return {"usage": seen_usage, "quota": seen_quota, "how": how}


def check_quota_message(text, quota):
    """The quota line in its form, its free figure never above what is free and never a bare 0 while
    some is left (a quarter of a megabyte reads 0.2, one decimal under 10 MB)."""
    found = re.search(r"Not enough storage for these songs: (less than 0\.1|\d+(?:\.\d)?) MB free, "
                      r"(\d+(?:\.\d)?) MB needed\.", text)
    if not found:
        raise SmokeFailure(f"the storage message is not in its form: {text!r}")
    left_mb = (quota["quota"] - quota["usage"]) / 1048576
    free = found.group(1)
    if free == "less than 0.1":
        if left_mb >= 0.1:
            raise SmokeFailure(f"{left_mb:.3f} MB are free, the message says {free!r}")
    elif float(free) > left_mb or (left_mb >= 0.1 and float(free) == 0) or (left_mb < 10 and "." not in free):
        raise SmokeFailure(f"{left_mb:.3f} MB are free, the message says {free} MB")


def go_back(page):
    """The browser's back, as the player presses it."""
    history = page.call("Page.getNavigationHistory")
    page.call("Page.navigateToHistoryEntry", {"entryId": history["entries"][history["currentIndex"] - 1]["id"]})
    time.sleep(0.8)


def wait_gone(page, name, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if not page.widgets(name):
            return True
        page.tools.pump(0.25)
    return False


# What the menu shows near the page's corner button; none of it may lie under the button.
MENU_WIDGETS = ("BannerStripLabel", "SongRow", "AddSongsButton", "OptionsButton", "HelpButton", "SortButton",
                "DiffBABY", "SearchField", "AddFirstSong")


def check_corner_button(page, shots):
    """At both phone sizes, upright and on its side, the page's full screen button covers none of
    the menu's widgets (the banner's words above all); a screenshot of each."""
    button = ("(function(){var b=document.getElementById('fullscreen');if(!b||b.hidden)return null;"
              "var r=b.getBoundingClientRect();return {x:r.left,y:r.top,w:r.width,h:r.height};})()")
    for w, h in ((412, 915), (915, 412), (360, 640), (640, 360)):
        page.call("Emulation.setDeviceMetricsOverride", {"width": w, "height": h, "deviceScaleFactor": 1, "mobile": True})
        # The menu is built again for the new shape once the canvas has its size.
        time.sleep(2.5)
        page.widget("AddSongsButton", timeout=20)
        corner = page.evaluate(button)
        if corner is None:
            print(f"  {w}x{h}: this browser shows no full screen button", flush=True)
            continue
        under = []
        for name in MENU_WIDGETS:
            for r in page.widgets(name):
                if r["x"] < corner["x"] + corner["w"] and corner["x"] < r["x"] + r["w"] and \
                        r["y"] < corner["y"] + corner["h"] and corner["y"] < r["y"] + r["h"] and r["w"] < 3000:
                    under.append(f"{name} {r.get('text', '')!r}")
        page.screenshot(f"web-4-corner-{w}x{h}.png")
        if under:
            raise SmokeFailure(f"at {w}x{h} the full screen button {corner} covers {under}")
        print(f"  {w}x{h}: the button at {corner} covers nothing", flush=True)
    page.call("Emulation.setDeviceMetricsOverride", {"width": VIEW_W, "height": VIEW_H, "deviceScaleFactor": 1, "mobile": True})
    time.sleep(2.5)
    page.widget("AddSongsButton", timeout=20)


STEPS_STARTED = []


def step(title):
    STEPS_STARTED.append(title)
    print(title, flush=True)


def run(args):
    shots = args.shots
    os.makedirs(shots, exist_ok=True)
    out = args.out
    os.makedirs(out, exist_ok=True)
    base = f"http://127.0.0.1:{args.port}/"
    query = args.query
    expected = json.loads(args.durations)
    played = os.path.splitext(os.path.basename(args.play))[0]
    fixture = os.path.splitext(os.path.basename(args.fixture))[0]
    profile = tempfile.mkdtemp(prefix="spectrail-chromium-")
    browser = None
    figures = {}
    try:
        browser, ws_url = launch_browser(profile, os.path.join(out, "chromium.log"))
        tools = DevTools(ws_url)
        page = Page(tools, first_page(tools), shots, os.path.join(out, "console.log"))
        page.setup_phone()

        step("splash, tap, menu")
        page.open(base + query)
        start_from_splash(page, shots, "1")
        page.screenshot("web-2-menu.png")

        # --only-play: only the song played and its figures, for runs that measure the clock.
        chosen = (played,) if args.only_play else (played, fixture)
        step("Add Songs with the song played" if args.only_play else "Add Songs with two songs")
        add_songs(page, [args.play] if args.only_play else [args.play, args.fixture])
        listed = {k: v for k, v in expected.items() if os.path.splitext(k)[0] in chosen}
        check_durations(page, listed)
        check_library_report(page, listed)
        time.sleep(1)
        page.screenshot("web-3-songs-chosen.png")
        for title in chosen:
            page.tap_widget("AlbumRow", title)
            time.sleep(0.8)
        page.tap_widget("CloseButton")
        for title in chosen:
            row = page.widget("SongRow", title)
            print(f"  in the song list: {row.get('text')}", flush=True)
        time.sleep(1)
        page.screenshot("web-4-song-list.png")

        if not args.only_play:
            step("the full screen button covers nothing, upright and on its side")
            check_corner_button(page, shots)

            step("the browser's back in the menu closes what is open and never asks to quit")
            go_back(page)
            time.sleep(1)
            if page.widgets("QuitYesButton"):
                raise SmokeFailure("the back button asks to quit a web page")
            page.tap_widget("OptionsButton")
            page.widget("CloseOptions", timeout=10)
            go_back(page)
            if not wait_gone(page, "CloseOptions", 10):
                raise SmokeFailure("the back button left the options open")
            if page.widgets("QuitYesButton") or page.evaluate("location.href") != base + query:
                raise SmokeFailure("the back button asked to quit or left the page")
            print("  back closed the options, and with nothing open it did nothing", flush=True)

            step("the help button opens the help page that sits beside the page")
            page.evaluate("window.smokeOpened = null; AppPage.openUrl = function (url) { window.smokeOpened = url; }; true")
            page.tap_widget("HelpButton")
            opened = page.wait_for("window.smokeOpened", 10, "the help page's address handed to the page")
            served = page.evaluate(f"fetch(new URL({json.dumps(opened)}, location.href)).then(function (r) {{"
                                   "return r.ok ? r.text() : '';}).then(function (t) { return t.length; })")
            if opened != "help/index.html" or not served:
                raise SmokeFailure(f"the help button opened {opened!r} ({served} bytes served there)")
            print(f"  opened {opened} ({served} bytes)", flush=True)

            step("a file that is no MP3")
            bad = os.path.basename(args.not_mp3)
            page.new_reports()  # read: the library report checked below is the one after this scan
            add_songs(page, [args.not_mp3])
            page.wait_for(f"window.appLog.some(function(l){{return l.indexOf({json.dumps(bad)}) >= 0;}})", 60,
                          "a log line about the file that is no MP3")
            time.sleep(3)
            page.drain()
            said = [line for line in page.lines if bad in line]
            print(f"  {len(said)} line(s): {said}", flush=True)
            if len(said) != 1:
                raise SmokeFailure(f"expected one line about {bad}, got {len(said)}")
            refused = os.path.splitext(bad)[0]
            check_library_report(page, expected, absent=[refused])
            if any(refused.lower() in str(r.get("text", "")).lower() for r in page.widgets("AlbumRow")):
                raise SmokeFailure(f"{bad} got a row in the album browser")
            page.screenshot("web-5-not-an-mp3.png")
            page.tap_widget("CloseButton")
            time.sleep(1)

        step(f"{played} at MEDIUM by the perfect autoplay")
        page.tap_widget("SongRow", played)
        page.tap_widget("PlayButton")
        time.sleep(15)
        page.screenshot("web-6-game.png")
        result = page.wait_report(lambda r: "score" in r, args.song_seconds + 90, "the result")
        page.widget("GameOverPanel", timeout=30)
        time.sleep(1.5)
        page.screenshot("web-7-result.png")
        page.drain()
        web_chart = chart_lines(page.lines)
        figures.update({k: result.get(k) for k in
                        ("score", "rate", "totalHit", "totalNote", "frames", "frameWorkP50Ms", "frameWorkP99Ms",
                         "outputLatencyMs", "clockVsSamplesMs", "renderer")})
        print(f"  figures: {json.dumps(figures)}", flush=True)
        if not result.get("totalNote") or result.get("totalHit", 0) < 0.98 * result["totalNote"]:
            raise SmokeFailure(f"the perfect autoplay hit {result.get('totalHit')} of {result.get('totalNote')} notes")
        if not result.get("saved", True):
            raise SmokeFailure("the result says its record could not be stored")
        with open(os.path.join(out, "web-chart.jsonl"), "w") as f:
            for note in web_chart:
                f.write(json.dumps(note) + "\n")
        if args.desktop_chart and web_chart:
            with open(args.desktop_chart) as f:
                desktop = [json.loads(line) for line in f if line.startswith("{")]
            figures["chart"] = compare_charts(web_chart, desktop, out)
            print(f"  chart: {json.dumps(figures['chart'])}", flush=True)
        elif args.desktop_chart:
            print("  chart: the game printed no note lines (no --chart-log?): not compared", flush=True)
        if args.only_play:
            return figures

        step("reload: the best score stays")
        page.reload()
        start_from_splash(page, None, "8")
        listed = [s for s in check_library_report(page, expected)["library"] if s["title"].lower() == played.lower()]
        if listed[0].get("score") != result["score"] or not listed[0].get("inSongList"):
            raise SmokeFailure(f"after the reload the library report gives {played} {listed[0]}, "
                               f"the game scored {result['score']}")
        row = page.widget("SongRow", played)
        time.sleep(1)
        page.screenshot("web-8-after-reload.png")
        if not shows_number(row.get("text"), result["score"]):
            raise SmokeFailure(f"after the reload {played}'s row reads {row.get('text')!r}, "
                               f"the game scored {result['score']}")
        print(f"  {row.get('text')}", flush=True)

        step("a full storage quota")
        origin = base.rstrip("/")
        figures["quota"] = fill_quota(page, origin)
        big = os.path.splitext(os.path.basename(args.big))[0]
        add_songs(page, [args.big])
        text = page.wait_for("(function(){var m=document.getElementById('message');"
                             "return m && !m.hidden && m.textContent.indexOf('Not enough storage') >= 0 ? m.textContent : '';})()",
                             60, "the storage message")
        print(f"  message: {text}", flush=True)
        check_quota_message(text, figures["quota"])
        page.screenshot("web-9-quota-full.png")
        page.call("Storage.overrideQuotaForOrigin", {"origin": origin})
        page.reload()
        start_from_splash(page, None, "9")
        for title in (played, fixture):
            page.widget("SongRow", title)
        if any(big.lower() in str(r.get("text", "")).lower() for r in page.widgets("SongRow")):
            raise SmokeFailure("the song that did not fit got a row")
        if not shows_number(page.widget("SongRow", played).get("text"), result["score"]):
            raise SmokeFailure(f"{played}'s best score was lost after the full quota")
        print("  both songs and the best score are still there", flush=True)

        step("a second tab")
        second_id = tools.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        second = Page(tools, second_id, shots, os.path.join(out, "console-second-tab.log"))
        second.setup_phone()
        second.open(base)
        said = second.wait_for("(function(){var m=document.getElementById('message');"
                               "return m && !m.hidden ? m.textContent : '';})()", 30, "the second tab's message")
        if "already open in another tab" not in said:
            raise SmokeFailure(f"the second tab says {said!r}")
        if second.evaluate("!!document.querySelector('script[src=\"spectrail.js\"]')"):
            raise SmokeFailure("the second tab started the game as well")
        second.screenshot("web-10-second-tab.png")
        tools.send("Target.closeTarget", {"targetId": second_id})
        print(f"  {said}", flush=True)

        step("the browser's back is Escape")
        page.evaluate("window.smokeKeys = []; window.addEventListener('keydown', function(e){"
                      "window.smokeKeys.push(e.key + ':' + e.keyCode);}, true); true")
        page.tap_widget("SongRow", played)
        page.tap_widget("PlayButton")
        time.sleep(8)
        history = page.call("Page.getNavigationHistory")
        page.call("Page.navigateToHistoryEntry", {"entryId": history["entries"][history["currentIndex"] - 1]["id"]})
        keys = page.wait_for("window.smokeKeys.length ? window.smokeKeys : null", 10, "an Escape from the back button")
        if keys[0] != "Escape:27":
            raise SmokeFailure(f"the back button sent {keys}")
        page.widget("PausedText", timeout=10)
        time.sleep(0.5)
        page.screenshot("web-11-back-escape.png")
        if page.evaluate("location.href") != base + query:
            raise SmokeFailure("the back button left the page")
        print("  the game paused and the page stayed", flush=True)

        step("drag and drop on a desktop browser")
        page.call("Emulation.setTouchEmulationEnabled", {"enabled": False})
        page.call("Emulation.setDeviceMetricsOverride", {"width": 1280, "height": 720, "deviceScaleFactor": 1,
                                                          "mobile": False})
        # What reaches the game: the page hands the dropped files on as they came.
        page.evaluate("window.smokeDropped = null; var add = Module.appAddFiles;"
                      "Module.appAddFiles = function (files) { window.smokeDropped = files.map("
                      "function (f) { return f.name; }); return add(files); }; true")
        drag = {"items": [], "files": [args.fixture], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver"):
            page.call("Input.dispatchDragEvent", {"type": kind, "x": 640, "y": 360, "data": drag})
        page.screenshot("web-12-drop-desktop.png")
        page.call("Input.dispatchDragEvent", {"type": "drop", "x": 640, "y": 360, "data": drag})
        dropped = page.wait_for("window.smokeDropped", 10, "the dropped file handed to the game")
        if dropped != [os.path.basename(args.fixture)] or page.evaluate("location.href") != base + query:
            raise SmokeFailure(f"the drop handed {dropped} to the game and left the page at {page.evaluate('location.href')}")
        print(f"  handed to the game: {dropped}", flush=True)
    finally:
        with open(os.path.join(out, "figures.json"), "w") as f:
            json.dump(figures, f)
            f.write("\n")
        if browser:
            browser.terminate()
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                browser.kill()
        shutil.rmtree(profile, ignore_errors=True)
    return figures


def main():
    parser = argparse.ArgumentParser(description="Drive the served browser build as a phone would.")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    parser.add_argument("--out", required=True, help="folder for logs and figures")
    parser.add_argument("--play", required=True, help="the song played at MEDIUM")
    parser.add_argument("--fixture", required=True, help="the second song added")
    parser.add_argument("--durations", required=True, help='JSON {"name.mp3": seconds} of both songs')
    parser.add_argument("--not-mp3", required=True, help="a file named .mp3 that is none")
    parser.add_argument("--big", required=True, help="a song larger than the quota left")
    parser.add_argument("--song-seconds", type=float, default=60)
    parser.add_argument("--only-play", action="store_true",
                        help="only add and play the song (its figures), none of the other steps")
    parser.add_argument("--desktop-chart", help="`spectrail chart` of the played song")
    parser.add_argument("--query", default="?autoplay=perfect&stats=1&difficulty=MEDIUM&chart=1",
                        help="the page address's switches")
    args = parser.parse_args()
    try:
        run(args)
    except Exception as e:  # a broken connection or an odd answer fails the step it happened in
        if not isinstance(e, SmokeFailure):
            import traceback
            traceback.print_exc()
        print(f"web smoke test FAILED at \"{STEPS_STARTED[-1] if STEPS_STARTED else 'the start'}\": {e}",
              file=sys.stderr, flush=True)
        print(f"smoke: {max(0, len(STEPS_STARTED) - 1)} passed, 1 failed", flush=True)
        return 1
    print(f"smoke: {len(STEPS_STARTED)} passed, 0 failed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
