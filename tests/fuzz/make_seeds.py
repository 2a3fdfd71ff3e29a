#!/usr/bin/env python3
"""Writes the generated seeds of the fuzz targets: seeds/flight/ (each
sample plan followed by a flight over it in flight_fuzz's step encoding),
seeds/nd/ (partner writes and panel clicks in nd_fuzz's encoding),
seeds/display/ (the display scenarios' plans as the FMC's blocks, with slot
writes, variables and clicks in display_fuzz's encoding) and seeds/wave/
(the two click sounds behind each device behaviour byte).
Run from anywhere: tests/fuzz/make_seeds.py"""
import pathlib
import re
import struct

here = pathlib.Path(__file__).resolve().parent
root = here.parent.parent


def word(value, low, high):
    """FuzzReader::Range's 16-bit encoding of a value from low to high."""
    n = round((min(max(value, low), high) - low) / (high - low) * 65535)
    return struct.pack('<H', n)


def degrees(hemisphere, d, m, s):
    value = int(d) + int(m) / 60 + float(s) / 3600
    return -value if hemisphere in (b'S', b'W') else value


POSITION = re.compile(rb'([NS])(\d+) (\d+) ([\d.]+)\s+([EW])(\d+) (\d+) ([\d.]+)')
KEY = {'L1': 0, 'L2': 1, 'R3': 8, 'R4': 9, 'MENU': 12, 'RTE': 13, 'LEGS': 14,
       'PREV': 15, 'NEXT': 16, 'PROG': 17, 'EXEC': 18}


def key(name):
    return bytes([7, KEY[name]])


def frames(n):
    return bytes([8, n - 1])


def flight(plan):
    points = [(degrees(*m.groups()[:4]), degrees(*m.groups()[4:]))
              for m in POSITION.finditer(plan)]
    if len(points) < 2:
        return None
    (lat0, lon0), (lat1, lon1) = points[0], points[1]
    steps = bytes([0])  # feet
    steps += bytes([0]) + word(lat0, -90, 90) + word(lon0, -180, 180)
    steps += bytes([2]) + word(90, -360, 720) + word(0, -30, 30)
    steps += bytes([3]) + word(100, -500, 15000) + word(160, 0, 600) + word(10, 0, 200) + \
        word(270, 0, 360)
    steps += bytes([4, 12, 30])
    steps += bytes([5, 0b00011])
    steps += bytes([6]) + word(90, -360, 720) + word(10000, -1000, 50000) + \
        word(1500, -8000, 8000) + word(250, 0, 500)
    steps += key('LEGS') + frames(2) + key('L1') + frames(1) + key('L1')
    steps += key('PROG') + frames(2) + key('EXEC') + frames(4) + bytes([9, 5])
    for i in range(1, 13):
        f = i / 10
        lat = max(min(lat0 + (lat1 - lat0) * f - lat0, 2), -2)
        lon = max(min(lon0 + (lon1 - lon0) * f - lon0, 2), -2)
        steps += bytes([1]) + word(lat, -2, 2) + word(lon, -2, 2)
        steps += bytes([3]) + word(300 * i, -500, 15000) + word(250, 0, 600) + \
            word(10, 0, 200) + word(270, 0, 360)
        steps += bytes([4, 12, 30 + i]) + frames(3) + bytes([9, 3])
        if i == 6:
            steps += key('R4') + key('R3') + key('NEXT') + key('PREV')
    steps += key('RTE') + frames(1) + key('MENU') + frames(1)
    return plan + b'\n#STEPS\n' + steps


def write(folder, name, data):
    path = here / 'seeds' / folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


for plan in sorted((root / 'data/NavData/FlightPlans').glob('*.pln')):
    seed = flight(plan.read_bytes())
    if seed is not None:
        write('flight', plan.stem, seed)


def poke(offset, text):
    return bytes([0, offset, len(text)]) + text


def click(x, y):
    return bytes([1]) + struct.pack('<H', x) + bytes([y])


def nd_frames(n):
    return bytes([3, n - 1])


write('nd', 'controls', click(164, 58) + nd_frames(1) + click(111, 41) + click(115, 19) +
      click(146, 19) + click(237, 19) + nd_frames(2) + click(600, 60) + click(640, 60))
write('nd', 'partner', poke(30, b'Range=40\0') + nd_frames(1) + poke(10, b'MapMode=2\0') +
      poke(0, b'NDMode=0\0') + nd_frames(1) + poke(20, b'Item=0xFF\0') + nd_frames(1) +
      poke(30, b'Range=-9999') + nd_frames(1) + click(164, 58) + click(115, 19) + nd_frames(1))
write('nd', 'variables', bytes([2, 5]) + word(5000, -100000, 100000) + bytes([2, 17]) +
      word(-1500, -100000, 100000) + nd_frames(2) + click(400, 60) + nd_frames(1))



def plan_block(path):
    """A plan file as the FMC leaves it in its block: each record's CR a
    zero, and a zero after the text."""
    text = bytearray((root / path).read_bytes())
    at = text.index(b'[WAYPOINTS]\r\n') + 13
    while at + 103 < len(text):
        text[at + 103] = 0
        at += 105
    return bytes(text) + b'\0'


def display(digit, path, steps):
    """display_fuzz's encoding: the block's name digit, its size and bytes,
    an aircraft latitude near 0 (the plans lie at 10 degrees north, in
    range of a wide map), frames, then the steps."""
    block = plan_block(path)
    return (bytes([digit]) + struct.pack('<H', len(block)) + block + bytes([2, 0, 3]) +
            b'\x00\x80' + bytes([0]) + display_frames() + steps)


def slot(offset, text):
    return bytes([0, offset, len(text)]) + text


def display_click(x, y):
    return bytes([3]) + struct.pack('<HH', x, y)


def display_frames():
    return bytes([4, 3])


ND_PLAN = 'tests/scenarios/display/arc_map.dir/NavData/FlightPlans/ND.pln'
write('display', 'arc_map', display(1, ND_PLAN, b''))
write('display', 'plan_centre', display(0, ND_PLAN, slot(18, b'2') + display_frames() +
                                        display_click(500, 500) + display_frames() +
                                        display_click(10, 500) + display_frames()))
write('display', 'reload_b', display(1, 'tests/scenarios/display/plan_reload.dir/NavData/FlightPlans/B.pln',
                                     slot(0, b'NDMode=0') + display_frames() + bytes([2, 12, 3]) +
                                     b'\x40\x00' + bytes([0]) + bytes([2, 13, 3]) + b'\xff\xff' +
                                     bytes([0]) + display_frames()))
write('display', 'cut', display(1, 'tests/scenarios/display/cut_block.dir/NavData/FlightPlans/CUT.pln',
                                bytes([1]) + struct.pack('<H', 388) + bytes([1, 13]) + display_frames()))

for behaviour in (0, 1, 2, 3, 6, 10):
    for sound in sorted((root / 'resources/generated').glob('*.wav')):
        write('wave', f'{sound.stem}_{behaviour}', bytes([behaviour]) + sound.read_bytes())
