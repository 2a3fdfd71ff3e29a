"""A `simhost serve` process for the serve tests: started on a free loopback
port, its address read from its first line, its state read over HTTP, and
ended with SIGINT (killed if it does not end in time)."""
import json
import os
import re
import shutil
import signal
import subprocess
import time
import urllib.request


class Serve:
    def __init__(self, simhost, gauges, plan, scale, extra=()):
        self.proc = subprocess.Popen(
            [simhost, 'serve', '--plan', plan, '--listen', '127.0.0.1:0', '--scale', str(scale),
             '--gauges', gauges, *extra],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        found = re.search(r'http://(127\.0\.0\.1:\d+)/', line)
        if not found:
            self.proc.kill()
            raise RuntimeError('simhost serve did not start: ' + line + self.proc.stderr.read())
        self.url = 'http://' + found.group(1)
        folder = re.search(r"folder: ([^;]+);", line)
        self.folder = folder.group(1) if folder else None
        # The token the page carries, which the page's own requests send.
        token = re.search(r'name="serve-token" content="([0-9a-f]+)"', self.get('/').decode())
        self.token = token.group(1) if token else ''

    def get(self, path, timeout=10):
        with urllib.request.urlopen(self.url + path, timeout=timeout) as answer:
            return answer.read()

    def state(self):
        return json.loads(self.get('/api/state'))

    def post(self, path, body=None, timeout=10):
        request = urllib.request.Request(self.url + path, data=json.dumps(body or {}).encode(),
                                         headers={'Content-Type': 'application/json', 'Origin': self.url,
                                                  'X-Serve-Token': self.token}, method='POST')
        with urllib.request.urlopen(request, timeout=timeout) as answer:
            return json.loads(answer.read())

    def wait_for(self, what, test, timeout=30):
        """Polls the state until test(state) holds; fails after `timeout` s."""
        end = time.monotonic() + timeout
        state = None
        while time.monotonic() < end:
            state = self.state()
            if test(state):
                return state
            time.sleep(0.1)
        raise AssertionError('timed out waiting for ' + what + '; FMC shows:\n' +
                             '\n'.join((state or {}).get('fmcScreen', [])))

    def stop(self, timeout=20):
        """SIGINT, then the exit status and output; killed after `timeout` s.
        The server's fresh folder is removed."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGINT)
        status = None
        try:
            out, err = self.proc.communicate(timeout=timeout)
            status = self.proc.returncode
        except subprocess.TimeoutExpired:
            self.proc.kill()
            out, err = self.proc.communicate()
        if self.folder and os.path.basename(self.folder).startswith('simhost-serve-'):
            shutil.rmtree(self.folder, ignore_errors=True)
        return status, out, err


def fmc_title(state):
    return state['fmcScreen'][0] if state['fmcScreen'] else ''


def free_of_shm_prefix():
    """The environment's GAUGE_SHM_PREFIX, or one of this process."""
    os.environ.setdefault('GAUGE_SHM_PREFIX', 'serve%d_' % os.getpid())
