#!/usr/bin/python3
"""`simhost serve` in a real browser: Debian's chromium, headless, driven by
Selenium, in a window of 1366 x 768. First a page of another origin (a
second loopback port) tries to click, upload, set the time scale and read
the state and a picture: all refused, nothing changes. Then the page itself:
it fits the window with the panel at a legible size, shows the time scale
in use, turns a knob with the mouse wheel; it clicks MENU, LOAD A FLIGHT
PLAN, the plan's line key, LEGS, EXEC and PROG on the FMC's picture as a
pilot would, sees the FMC show the plan, the map draw the aircraft moving
along the route and the vertical profile draw its climb beside the plan, clicks the
panel's mode selector and sees the navigation display follow it, and saves
a screenshot of the page.

    browser_test.py SIMHOST GAUGE_DIR PLAN.pln OUT.png [--after SECONDS]

--after waits that many wall seconds of flight before the screenshot.
"""
import argparse
import functools
import http.server
import json
import math
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, __import__('os').path.dirname(__file__))
from serve_process import Serve, fmc_title, free_of_shm_prefix  # noqa: E402

# Centres of the FMC's keys in gauge pixels.
LINE_KEYS = [(16, 43 + 30 * k) for k in range(6)]
MENU, LEGS, PROG, EXEC = (45, 234), (121, 234), (45, 260), (83, 260)
TRACK_GREEN = (0x7d, 0xff, 0x9a)
PROFILE_PLANNED, PROFILE_TOC_TOD, PROFILE_GLIDE_PATH = (0x4f, 0x9d, 0xff), (0xff, 0xb3, 0x47), (0xff, 0x7b, 0xe5)
HEADING_KNOB = (402, 50)  # the panel's heading knob, its half that turns up
# The labels of the panel's display mode selector: a click there turns it.
MODE_PLAN, MODE_ARC_MAP = (164, 58), (135, 36)
WINDOW = (1366, 768)

# A page of another origin that tries to work the gauges and read the
# flight: its results land in window.results.
HOSTILE_PAGE = """<!DOCTYPE html><html><body><script>
const target = new URLSearchParams(location.search).get('target');
window.results = {};
const plan = %s;
function blind(path, body) {
  return fetch(target + path, {method: 'POST', mode: 'no-cors', headers: {'Content-Type': 'text/plain'}, body})
      .then(() => 'sent', (e) => 'refused');
}
(async () => {
  results.click = await blind('/api/click', JSON.stringify({gauge: 'fmc', x: 16, y: 43}));
  results.scale = await blind('/api/scale', JSON.stringify({scale: 1000}));
  results.upload = await blind('/api/upload?name=EVIL.pln', plan);
  results.asJson = await fetch(target + '/api/click', {method: 'POST',
      headers: {'Content-Type': 'application/json', 'X-Serve-Token': 'guessed'},
      body: JSON.stringify({gauge: 'fmc', x: 16, y: 43})}).then((r) => 'answered ' + r.status, (e) => 'refused');
  results.read = await fetch(target + '/api/state').then((r) => r.text()).then((t) => 'read ' + t, (e) => 'refused');
  results.picture = await new Promise((done) => {
    const img = new Image();
    img.onload = () => done('shown'); img.onerror = () => done('refused');
    img.src = target + '/api/picture/fmc.png';
  });
  results.done = true;
})();
</script></body></html>
"""


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--disable-dev-shm-usage', '--window-size=%d,%d' % WINDOW, '--user-data-dir=' + profile):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.set_page_load_timeout(30)
    driver.set_script_timeout(30)
    return driver


def click_gauge(driver, element_id, pixel, serve, gauge_size):
    """Clicks the picture at the middle of a gauge pixel."""
    img = driver.find_element(By.ID, element_id)
    w, h = img.size['width'], img.size['height']
    gw, gh = gauge_size
    dx = (pixel[0] + 0.5) * w / gw - w / 2
    dy = (pixel[1] + 0.5) * h / gh - h / 2
    before = serve.state()['pictures']['fmc']['version']
    ActionChains(driver).move_to_element_with_offset(img, int(dx), int(dy)).click().perform()
    return before


def hostile_origin(folder, plan_path):
    """A second loopback origin serving the hostile page; its server and URL."""
    with open(plan_path, encoding='latin-1') as f:
        plan = f.read()
    with open(os.path.join(folder, 'hostile.html'), 'w') as f:
        f.write(HOSTILE_PAGE % json.dumps(plan))
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/hostile.html' % server.server_address[1]


def refuse_the_hostile_page(driver, serve, args, folder):
    """Another origin's clicks, upload, time scale and reads change and read nothing."""
    before = serve.state()
    server, url = hostile_origin(folder, args.plan)
    try:
        driver.get(url + '?target=' + serve.url)
        WebDriverWait(driver, 30).until(lambda d: d.execute_script('return window.results && window.results.done'))
        results = driver.execute_script('return window.results')
    finally:
        server.shutdown()
    time.sleep(0.5)
    after = serve.state()
    assert results['read'] == 'refused', 'another origin read the state: %s' % results['read'][:80]
    assert results['picture'] == 'refused', 'another origin showed the FMC picture'
    assert results['asJson'] == 'refused', 'a JSON request of another origin was answered: %s' % results['asJson']
    assert fmc_title(after) == fmc_title(before), 'another origin clicked the FMC: %s' % fmc_title(after)
    assert after['scale'] == before['scale'], 'another origin set the time scale to %s' % after['scale']
    assert after['planVersion'] == before['planVersion'], 'another origin loaded a plan'
    plans = json.loads(serve.get('/api/plans'))['plans']
    assert 'EVIL' not in plans, 'another origin uploaded a plan'
    print('browser: another origin refused: %s' % ', '.join('%s %s' % (k, v) for k, v in sorted(results.items())
                                                            if k != 'done'))


def check_layout(driver, args):
    """The page fits the window, the panel at a legible size, the scale in use shown."""
    fit = driver.execute_script("""
        const r = (id) => document.getElementById(id).getBoundingClientRect();
        return {width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
                panelBottom: r('panel').bottom, panelWidth: r('panel').width, fmcBottom: r('fmc').bottom,
                fmcWidth: r('fmc').width, mapRight: r('map').right,
                displayRight: r('display').right, displayBottom: r('display').bottom,
                displayWidth: r('display').width, displayShown: !document.getElementById('display-box').hidden,
                profileRight: r('profile').right, profileBottom: r('profile').bottom,
                profileWidth: r('profile').width, profileHeight: r('profile').height,
                rendering: getComputedStyle(document.getElementById('panel')).imageRendering,
                scale: document.getElementById('scale').value};""")
    assert fit['scrollWidth'] <= fit['width'], 'the page is wider than the window: %s' % fit
    assert fit['panelBottom'] <= fit['height'], 'the panel falls below the window: %s' % fit
    assert fit['mapRight'] <= fit['width'], 'the map is cut off: %s' % fit
    assert fit['profileRight'] <= fit['width'] and fit['profileBottom'] <= fit['height'], \
        'the vertical profile is cut off: %s' % fit
    assert fit['displayShown'], 'the navigation display is not on the page: %s' % fit
    assert fit['displayRight'] <= fit['width'] and fit['displayBottom'] <= fit['height'], \
        'the navigation display is cut off: %s' % fit
    assert fit['displayWidth'] >= 256, 'the navigation display is shrunk below half its size: %s' % fit
    assert fit['profileWidth'] >= 240 and fit['profileHeight'] >= 120, 'the vertical profile is too small: %s' % fit
    assert fit['panelWidth'] >= 707 * 1.4, 'the panel is shrunk below a legible size: %s' % fit
    assert fit['fmcWidth'] >= 280, 'the FMC is shrunk below its own size: %s' % fit
    assert fit['rendering'] != 'pixelated', 'the panel is scaled with pixelated rendering'
    assert fit['scale'] == '%g' % args.scale, 'the time scale selector shows %r, not %g' % (fit['scale'], args.scale)
    print('browser: %dx%d window: panel %.0f px wide ending at %.0f, FMC %.0f px, display %.0f px, '
          'profile %.0f x %.0f px' % (fit['width'], fit['height'], fit['panelWidth'], fit['panelBottom'],
                                      fit['fmcWidth'], fit['displayWidth'], fit['profileWidth'], fit['profileHeight']))


def canvas_pixels(driver, canvas_id, colour):
    """How many pixels of a canvas are near a colour."""
    return driver.execute_script(
        "const c = document.getElementById(arguments[0]), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "let n = 0; for (let i = 0; i < d.length; i += 4)"
        "  if (Math.abs(d[i] - arguments[1]) + Math.abs(d[i+1] - arguments[2]) + Math.abs(d[i+2] - arguments[3]) < 60) n++;"
        "return n;", canvas_id, *colour)


def check_profile(driver, state):
    """The vertical profile draws the plan, the flight so far up to where the
    aircraft is now, TOC and TOD and the 3 degree path."""
    WebDriverWait(driver, 10).until(
        lambda d: d.execute_script('const f = view.flown; return f.length ? f[f.length - 1][0] : 0') >=
        state['aircraft']['alongRouteNm'] - 0.5, 'the profile does not follow the aircraft along the route')
    flown = driver.execute_script('return view.flown')
    highest = max(ft for _, ft in flown)
    assert highest > flown[0][1] + 500, 'the profile flown does not climb: %s' % flown[-5:]
    counts = {name: canvas_pixels(driver, 'profile', colour) for name, colour in
              (('planned', PROFILE_PLANNED), ('flown', TRACK_GREEN), ('TOC/TOD', PROFILE_TOC_TOD),
               ('3 deg path', PROFILE_GLIDE_PATH))}
    for name, count in counts.items():
        assert count > 20, 'the vertical profile shows no %s (%d pixels)' % (name, count)
    print('browser: vertical profile: %d points flown up to %.1f NM and %.0f ft; pixels %s' %
          (len(flown), flown[-1][0], flown[-1][1], counts))


def display_picture(driver):
    """The page's display picture: its version and a 64 x 64 sample of it."""
    return driver.execute_script("""
        const img = document.getElementById('display');
        if (!img.complete || img.naturalWidth === 0) return null;
        const c = document.createElement('canvas'); c.width = c.height = 64;
        const g = c.getContext('2d'); g.drawImage(img, 0, 0, 64, 64);
        return [view.pictures.display, Array.from(g.getImageData(0, 0, 64, 64).data).join(',')];""")


def display_follows_the_panel(driver):
    """Clicks on the panel's mode selector, on its picture, change the
    display's picture on the page while the aircraft stands still: PLAN,
    ARC with the route, and PLAN again, which looks as the first PLAN did."""
    size = driver.execute_script('return [view.gauges.panel.width, view.gauges.panel.height]')
    img = driver.find_element(By.ID, 'panel')
    w, h = img.size['width'], img.size['height']
    shown = []
    for name, pixel in (('PLAN', MODE_PLAN), ('ARC MAP', MODE_ARC_MAP), ('PLAN', MODE_PLAN)):
        before = display_picture(driver)
        assert before is not None, 'the page shows no display picture'
        ActionChains(driver).move_to_element_with_offset(
            img, int((pixel[0] + 0.5) * w / size[0] - w / 2), int((pixel[1] + 0.5) * h / size[1] - h / 2)).click().perform()
        WebDriverWait(driver, 10, poll_frequency=0.1).until(
            lambda d: (lambda now: now is not None and now[0] > before[0] and now[1] != before[1])(display_picture(d)),
            'the display picture on the page did not change after %s on the panel' % name)
        shown.append(display_picture(driver))
        print('browser: %s clicked on the panel: the display picture went from version %d to %d' %
              (name, before[0], shown[-1][0]))
    assert shown[2][1] == shown[0][1], 'PLAN the second time looks other than the first'


def turn_knob_with_the_wheel(driver, serve):
    """The wheel over the heading knob turns it: up one way, down the other."""
    size = driver.execute_script('return [view.gauges.panel.width, view.gauges.panel.height]')
    img = driver.find_element(By.ID, 'panel')
    w, h = img.size['width'], img.size['height']
    dx = int((HEADING_KNOB[0] + 0.5) * w / size[0] - w / 2)
    dy = int((HEADING_KNOB[1] + 0.5) * h / size[1] - h / 2)
    start = serve.state()['autopilot']['heading']
    for _ in range(3):
        ActionChains(driver).scroll_from_origin(ScrollOrigin.from_element(img, dx, dy), 0, -100).perform()
        time.sleep(0.1)
    up = serve.wait_for('the heading knob turned up', lambda s: s['autopilot']['heading'] != start)['autopilot']
    ActionChains(driver).scroll_from_origin(ScrollOrigin.from_element(img, dx, dy), 0, 100).perform()
    serve.wait_for('the heading knob turned down',
                   lambda s: s['autopilot']['heading'] != up['heading'])
    print('browser: the wheel turned the heading knob from %g to %g and back a step' % (start, up['heading']))


def upload_reasons_on_the_page(driver, serve, folder):
    """An upload the server refuses, and one the page knows to be too large,
    leave their reason on the page, and the flight as it was."""
    before = serve.state()['planVersion']
    bad = os.path.join(folder, 'not-a-plan.pln')
    with open(bad, 'w') as f:
        f.write('hello, this is not a flight plan\n')
    big = os.path.join(folder, 'huge.pln')
    with open(big, 'w') as f:
        f.write('x' * (300 * 1024))
    message = "return document.getElementById('message').textContent"
    for path, reason in ((bad, 'the plan does not read'), (big, 'a plan file is at most 256 KiB')):
        driver.find_element(By.ID, 'upload').send_keys(path)
        WebDriverWait(driver, 20).until(lambda d: reason in d.execute_script(message),
                                        'no reason on the page for %s' % os.path.basename(path))
        shown = driver.execute_script(message)
        time.sleep(0.6)  # the reason stays while the page polls on
        assert driver.execute_script(message) == shown, 'the reason was replaced: %s' % shown
    assert serve.state()['planVersion'] == before, 'a refused upload changed the plan'
    print('browser: refused uploads keep their reason on the page')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('simhost')
    parser.add_argument('gauges')
    parser.add_argument('plan')
    parser.add_argument('screenshot')
    parser.add_argument('--after', type=float, default=4.0)
    parser.add_argument('--scale', type=float, default=40)
    args = parser.parse_args()
    free_of_shm_prefix()

    serve = Serve(args.simhost, args.gauges, args.plan, args.scale)
    profile = tempfile.mkdtemp(prefix='serve-chromium-')
    driver = None
    try:
        driver = browser(profile)
        refuse_the_hostile_page(driver, serve, args, profile)
        driver.get(serve.url + '/')
        wait = WebDriverWait(driver, 30, poll_frequency=0.1)
        wait.until(lambda d: d.execute_script(
            "return document.getElementById('fmc').naturalWidth > 0 && view.gauges.fmc !== undefined"
            " && document.getElementById('panel').naturalWidth > 0 && view.gauges.panel !== undefined"
            " && document.getElementById('display').naturalWidth > 0 && view.gauges.display !== undefined"
            " && document.getElementById('st-scale').textContent !== '-'"))
        size = tuple(driver.execute_script('return [view.gauges.fmc.width, view.gauges.fmc.height]'))
        check_layout(driver, args)
        turn_knob_with_the_wheel(driver, serve)
        upload_reasons_on_the_page(driver, serve, profile)
        display_follows_the_panel(driver)

        # The pointer shows where the FMC has a mouse area.
        img = driver.find_element(By.ID, 'fmc')
        w, h = img.size['width'], img.size['height']
        ActionChains(driver).move_to_element_with_offset(
            img, int((MENU[0] + 0.5) * w / size[0] - w / 2), int((MENU[1] + 0.5) * h / size[1] - h / 2)).perform()
        cursor = "return getComputedStyle(document.getElementById('fmc')).cursor"
        WebDriverWait(driver, 5).until(lambda d: d.execute_script(cursor) == 'pointer',
                                       'no pointer over the MENU key')
        ActionChains(driver).move_to_element_with_offset(img, 0, -int(h / 4)).perform()
        WebDriverWait(driver, 5).until(lambda d: d.execute_script(cursor) != 'pointer',
                                       'a pointer over the screen, where the FMC has no area')

        name = serve.state()['plan']
        click_gauge(driver, 'fmc', MENU, serve, size)
        serve.wait_for('MENU', lambda s: 'MENU' in fmc_title(s))
        click_gauge(driver, 'fmc', LINE_KEYS[0], serve, size)
        state = serve.wait_for('LOAD A FLIGHT PLAN', lambda s: 'LOAD A FLIGHT PLAN' in fmc_title(s))
        rows = [state['fmcScreen'][2 + 2 * k].strip() for k in range(6)]
        assert name in rows, 'the FMC does not list %s: %s' % (name, rows)
        click_gauge(driver, 'fmc', LINE_KEYS[rows.index(name)], serve, size)
        serve.wait_for('ROUTE', lambda s: 'ROUTE' in fmc_title(s))
        click_gauge(driver, 'fmc', LEGS, serve, size)
        serve.wait_for('LEGS', lambda s: 'LEGS' in fmc_title(s))
        click_gauge(driver, 'fmc', EXEC, serve, size)
        serve.wait_for('EXEC engaged', lambda s: ' EXEC ' in s['fmcScreen'][13])
        click_gauge(driver, 'fmc', PROG, serve, size)
        serve.wait_for('PROGRESS', lambda s: 'PROGRESS' in fmc_title(s))

        # The page's FMC picture follows the gauge: the browser holds the
        # version the server last published.
        wait.until(lambda d: d.execute_script('return view.pictures.fmc') ==
                   serve.state()['pictures']['fmc']['version'])

        # The aircraft moves along the route, and the map draws it.
        first = serve.wait_for('the take-off', lambda s: s['aircraft']['speedKt'] > 100)

        def flown(s):
            return math.hypot(s['aircraft']['lat'] - first['aircraft']['lat'],
                              (s['aircraft']['lon'] - first['aircraft']['lon']) *
                              math.cos(math.radians(s['aircraft']['lat']))) * 60
        time.sleep(args.after)
        later = serve.wait_for('8 NM flown', lambda s: flown(s) > 8.0, timeout=60)
        moved = flown(later)
        wait.until(lambda d: d.execute_script('return view.track.length') >= later['trackLength'])
        green = canvas_pixels(driver, 'map', TRACK_GREEN)
        assert green > 40, 'the map shows no track (%d pixels)' % green
        check_profile(driver, later)
        shown = driver.find_element(By.ID, 'st-to').text
        assert shown and shown != '-', 'the status strip shows no TO waypoint'
        check_layout(driver, args)  # with the flight's longer status
        driver.save_screenshot(args.screenshot)
        print('browser: %s flown %.1f NM, TO %s, screenshot %s' % (name, moved, shown, args.screenshot))
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
        status, out, err = serve.stop()
    if status != 0:
        print('simhost serve ended with status %s\n%s%s' % (status, out, err))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
