#!/usr/bin/python3
"""`simhost serve` in a real browser: Debian's chromium, headless, driven by
Selenium. Opens the page, clicks MENU, LOAD A FLIGHT PLAN, the plan's line
key, LEGS, EXEC and PROG on the FMC's picture as a pilot would, sees the
FMC show the plan and the map draw the aircraft moving along the route,
and saves a screenshot of the page.

    browser_test.py SIMHOST GAUGE_DIR PLAN.pln OUT.png [--after SECONDS]

--after waits that many wall seconds of flight before the screenshot.
"""
import argparse
import math
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, __import__('os').path.dirname(__file__))
from serve_process import Serve, fmc_title, free_of_shm_prefix  # noqa: E402

# Centres of the FMC's keys in gauge pixels.
LINE_KEYS = [(16, 43 + 30 * k) for k in range(6)]
MENU, LEGS, PROG, EXEC = (45, 234), (121, 234), (45, 260), (83, 260)
TRACK_GREEN = (0x7d, 0xff, 0x9a)


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--disable-dev-shm-usage', '--window-size=1500,1150', '--user-data-dir=' + profile):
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('simhost')
    parser.add_argument('gauges')
    parser.add_argument('plan')
    parser.add_argument('screenshot')
    parser.add_argument('--after', type=float, default=4.0)
    parser.add_argument('--scale', type=float, default=25)
    args = parser.parse_args()
    free_of_shm_prefix()

    serve = Serve(args.simhost, args.gauges, args.plan, args.scale)
    profile = tempfile.mkdtemp(prefix='serve-chromium-')
    driver = None
    try:
        driver = browser(profile)
        driver.get(serve.url + '/')
        wait = WebDriverWait(driver, 30, poll_frequency=0.1)
        wait.until(lambda d: d.execute_script(
            "return document.getElementById('fmc').naturalWidth > 0 && view.gauges.fmc !== undefined"))
        size = tuple(driver.execute_script('return [view.gauges.fmc.width, view.gauges.fmc.height]'))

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
        green = driver.execute_script(
            "const c = document.getElementById('map'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "let n = 0; for (let i = 0; i < d.length; i += 4)"
            "  if (Math.abs(d[i] - arguments[0]) + Math.abs(d[i+1] - arguments[1]) + Math.abs(d[i+2] - arguments[2]) < 60) n++;"
            "return n;", *TRACK_GREEN)
        assert green > 40, 'the map shows no track (%d pixels)' % green
        shown = driver.find_element(By.ID, 'st-to').text
        assert shown and shown != '-', 'the status strip shows no TO waypoint'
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
