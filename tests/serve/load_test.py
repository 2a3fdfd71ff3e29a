#!/usr/bin/python3
"""`simhost serve` under load on the loopback address: a flight of the plan
runs at a time scale (the FMC's plan loaded and EXEC pressed at the start)
while CLIENTS clients poll the state, and fetch the pictures whenever their
version changes, the track as it grows and now and then the flight's files,
for SECONDS seconds. Checks that
no request fails, that the flight reaches its destination as it does
without clients, and reports the panel thread's frame time with the clients
against its time without them (before and after the clients). The frame
time is the panel thread's own CPU time per frame, so that the clients'
share of the machine's cores does not count as the panel thread's work; its
wall time is reported beside it. The goal is growth within 10 %; on a
machine of two hardware threads the clients' own work slows the panel
thread's core too (caches, the shared core), so the run fails only past
--growth-limit (default 200 %), which catches the panel thread doing the
clients' work (drawing or encoding pictures, waiting on their locks)
without failing on the machine's noise.

    load_test.py SIMHOST GAUGE_DIR PLAN.pln [--clients 50] [--seconds 30] [--scale 25]
"""
import argparse
import json
import os
import sys
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
from serve_process import Serve, free_of_shm_prefix  # noqa: E402

GOAL_GROWTH = 0.10


class Client(threading.Thread):
    def __init__(self, url, until):
        super().__init__(daemon=True)
        self.url, self.until = url, until
        self.requests = self.failures = 0
        self.errors = []
        self.versions = {'fmc': -1, 'panel': -1, 'display': -1}
        self.flight, self.track = -1, 0

    def get(self, path):
        self.requests += 1
        try:
            with urllib.request.urlopen(self.url + path, timeout=10) as answer:
                body = answer.read()
                if answer.status != 200:
                    raise RuntimeError('status %d' % answer.status)
                return body
        except Exception as e:  # every failure counts, whatever its kind
            self.failures += 1
            if len(self.errors) < 3:
                self.errors.append('%s: %s' % (path, e))
            return None

    def run(self):
        rounds = 0
        while time.monotonic() < self.until:
            # Now and then the flight's files, as a user downloads them: they
            # are served from the record's copy, never by the panel thread.
            rounds += 1
            if rounds % 10 == 0:
                self.get('/files/events.log' if rounds % 20 == 0 else '/files/track.csv')
            body = self.get('/api/state')
            if body is not None:
                state = json.loads(body)
                for name in ('fmc', 'panel', 'display'):
                    version = state['pictures'][name]['version']
                    if version != self.versions[name]:
                        self.versions[name] = version
                        self.get('/api/picture/%s.png?v=%d' % (name, version))
                if state['flight'] != self.flight:
                    self.flight, self.track = state['flight'], 0
                if state['trackLength'] > self.track:
                    points = self.get('/api/track?flight=%d&from=%d' % (self.flight, self.track))
                    if points is not None:
                        self.track += len(json.loads(points)['points'])
            time.sleep(0.1)


def frames(serve):
    f = serve.state()['frames']
    return f['count'], f['cpuSeconds'], f['wallSeconds']


def per_frame(a, b):
    n = b[0] - a[0]
    return n, (b[1] - a[1]) / max(n, 1), (b[2] - a[2]) / max(n, 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('simhost')
    parser.add_argument('gauges')
    parser.add_argument('plan')
    parser.add_argument('--clients', type=int, default=50)
    parser.add_argument('--seconds', type=float, default=30)
    parser.add_argument('--scale', type=float, default=25)
    parser.add_argument('--growth-limit', type=float, default=200,
                        help='per cent of frame-time growth that fails the run')
    parser.add_argument('--quiet-seconds', type=float, default=8,
                        help='wall seconds measured without clients before them')
    args = parser.parse_args()
    free_of_shm_prefix()

    serve = Serve(args.simhost, args.gauges, args.plan, args.scale, extra=('--exec',))
    failed = []
    try:
        serve.wait_for('the take-off', lambda s: s['aircraft']['speedKt'] > 100, timeout=60)
        before = frames(serve)
        time.sleep(args.quiet_seconds)
        quiet_start = frames(serve)

        until = time.monotonic() + args.seconds
        clients = [Client(serve.url, until) for _ in range(args.clients)]
        for c in clients:
            c.start()
        for c in clients:
            c.join(args.seconds + 30)
        loaded_end = frames(serve)

        end = serve.wait_for('the end of the route', lambda s: s['ended'], timeout=300)
        after = frames(serve)

        requests = sum(c.requests for c in clients)
        failures = sum(c.failures for c in clients)
        n_quiet = (quiet_start[0] - before[0]) + (after[0] - loaded_end[0])
        cpu_quiet = ((quiet_start[1] - before[1]) + (after[1] - loaded_end[1])) / max(n_quiet, 1)
        wall_quiet = ((quiet_start[2] - before[2]) + (after[2] - loaded_end[2])) / max(n_quiet, 1)
        n_loaded, cpu_loaded, wall_loaded = per_frame(quiet_start, loaded_end)
        growth = cpu_loaded / cpu_quiet - 1 if cpu_quiet > 0 else 0.0
        print('load: %d clients for %.0f s: %d requests (%.0f a second), %d failed'
              % (args.clients, args.seconds, requests, requests / args.seconds, failures))
        print('load: frame time without clients %.1f us CPU, %.1f us wall (%d frames); '
              'with clients %.1f us CPU, %.1f us wall (%d frames): %+.1f %%'
              % (cpu_quiet * 1e6, wall_quiet * 1e6, n_quiet, cpu_loaded * 1e6, wall_loaded * 1e6,
                 n_loaded, growth * 100))
        print('load: route ended: %s, simulated %s' % (end['outcome'], end['clock']))
        if failures:
            failed.append('%d requests failed: %s' % (failures, '; '.join(
                e for c in clients for e in c.errors)[:600]))
        if not end['destinationReached']:
            failed.append('the flight did not reach its destination: ' + end['outcome'])
        print('load: frame-time growth %+.1f %%, goal within %.0f %%: %s'
              % (growth * 100, GOAL_GROWTH * 100, 'ok' if growth <= GOAL_GROWTH else 'MISS'))
        if growth * 100 > args.growth_limit:
            failed.append('the frame time grew by %.1f %% with the clients' % (growth * 100))
    finally:
        status, out, err = serve.stop()
    if status != 0:
        failed.append('simhost serve ended with status %s: %s' % (status, err[-600:]))
    for f in failed:
        print('FAIL: ' + f)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
