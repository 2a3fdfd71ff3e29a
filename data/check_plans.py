#!/usr/bin/env python3
"""Checks flight plan files the way the NavComputer gauge reads them.

Every .pln file of the folder is read with the gauge's own rules (plain
substring search for keys, values up to the LF less their last character,
105-byte record strides after "[WAYPOINTS]" CR LF, fixed columns, the
leading-integer and decimal-number rules) and then held against what its
numbers must mean: cumulative great-circle distances on a 3438 NM earth,
true initial courses, elapsed times at the ground speeds of the header's
indicated speeds, a climb to cruise and a descent to the destination that
the FMC flies (vertical_profile.py: speeds an A320 flies, every descent leg
within the header's rate, no long level flight, EXEC ending 700 to 1300 ft
above the field), airport idents that let the ROUTE page find the ATIS
frequencies.  A small table of spoiled copies of a good
plan shows that each rule catches what it is meant to catch.

    python3 data/check_plans.py [FOLDER]

Prints one line per file and a closing "N passed, N failed"; exits non-zero
when anything failed.
"""

import math
import os
import re
import sys

import vertical_profile as profile

EARTH_RADIUS_NM = 3438.0
RECORD_BYTES = 105
MAX_RECORDS = 255
HEADER_KEYS = ("AIRCRAFT=", "CRUISE_SPEED=", "CRUISE_ALTITUDE=", "CLIMB_RATE=",
               "DESCENT_RATE=", "CLIMB_SPEED=", "DESCENT_SPEED=")
KINDS = ("APT", "VOR", "NDB", "FIX", "TOC", "TOD")

# What each sample plan is there for.
EXPECT = {
    # The demo flight: short, modest cruise level, no sharp turns.
    "KLAX-KSAN.pln": dict(min_nm=60, max_nm=120, min_cruise=15000,
                          max_cruise=24000, max_turn=90),
    "EGLL-LFPG.pln": dict(crosses=0),
    "NFFN-NSFA.pln": dict(crosses=180),
    "KJFK-KMIA.pln": dict(min_nm=800),
}


class Problem(Exception):
    pass


# ---------------------------------------------------------------- reader rules

def leading_integer(text, pos):
    """White space, an optional sign, digits; no digits read as 0."""
    m = re.compile(r"[ \t\r\n\v\f]*([+-]?[0-9]+)").match(text, pos)
    return int(m.group(1)) if m else 0


def decimal_number(text, pos):
    """White space, sign, digits with point and fraction, optional exponent."""
    m = re.compile(r"[ \t\r\n\v\f]*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)"
                   r"(?:[EeDd][+-]?[0-9]+)?)").match(text, pos)
    if not m:
        return 0.0
    return float(m.group(1).replace("D", "E").replace("d", "e"))


def parse_latitude(field):
    value = ((decimal_number(field, 7) * 0.016666666666666666 + leading_integer(field, 4))
             * 0.016666666666666666 + leading_integer(field, 1))
    return -value if field[:1] == "S" else value


def parse_longitude(field):
    value = ((decimal_number(field, 8) * 0.016666666666666666 + leading_integer(field, 5))
             * 0.016666666666666666 + leading_integer(field, 1))
    return -value if field[:1] == "W" else value


def line_value(text, key, start=0):
    """(position, value) of the first key at or after start, or (-1, None)."""
    at = text.find(key, start)
    if at < 0:
        return -1, None
    begin = at + len(key)
    lf = text.find("\n", begin)
    value = text[begin:] if lf < 0 else text[begin:lf]
    return at, value[:-1] if value else value


def runway_field(value):
    """Designator, heading, length as the ROUTE page takes them."""
    designator = value.split("/", 1)[0]
    heading = value[4:7] if value[3:4] == "/" else None
    slash = 7 if value[3:4] == "/" else 6
    length = value[slash + 1:slash + 6] if value[slash:slash + 1] == "/" else None
    return designator, heading, length


def route_page_atis(text, records):
    """The two ATIS frequencies the ROUTE page shows, built as it builds them."""
    entry1 = ""
    dep = text.find("[DEPARTURE]")
    if dep >= 0:
        at, value = line_value(text, "AIRPORT=", dep)
        if at >= 0:
            entry1 = value
    entry1 += " " * 20
    arr = text.find("[ARRIVAL]")
    if arr >= 0:
        at, value = line_value(text, "AIRPORT=", arr)
        if at >= 0:
            entry1 = entry1[:19].ljust(19) + value
    entry5 = ""
    for rec in records:
        ident, freq = rec[5:10], rec[38:44]
        if ident == entry1[:5]:
            entry5 = freq
        if entry5.startswith("000.00"):
            entry5 = "---.--" + entry5[6:]
        arrival_text = entry1[19:]
        if len(arrival_text) >= 5 and ident == arrival_text[:5]:
            entry5 = entry5.ljust(18)[:18] + ("---.--" if freq == "000.00" else freq)
    return entry5[0:6], entry5[18:24]


# ---------------------------------------------------------------- geodesy

def distance_nm(a, b):
    p1, p2 = math.radians(a[0]), math.radians(b[0])
    dl = math.radians(b[1] - a[1])
    h = (math.sin((p2 - p1) / 2) ** 2
         + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2)
    return 2 * EARTH_RADIUS_NM * math.asin(min(1.0, math.sqrt(h)))


def initial_bearing(a, b):
    p1, p2 = math.radians(a[0]), math.radians(b[0])
    dl = math.radians(b[1] - a[1])
    y = math.sin(dl) * math.cos(p2)
    x = math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dl)
    return math.degrees(math.atan2(y, x)) % 360.0


def whole_course(bearing):
    c = int(math.floor(bearing + 0.5)) % 360
    return 360 if c == 0 else c


def angle_between(a, b):
    return abs((b - a + 180.0) % 360.0 - 180.0)


# ---------------------------------------------------------------- checks

RECORD_PATTERN = re.compile(
    r"(?P<kind>[A-Z]{3}  )(?P<ident>[A-Z0-9 ]{5}|\*{5})  (?P<name>[ -~]{25}) "
    r"(?P<freq>[0-9]{3}\.[0-9]{2})  "
    r"(?P<lat>[NS][0-8][0-9] [0-5][0-9] [0-5][0-9]\.[0-9]{2}  )"
    r"(?P<lon>[EW][01][0-9]{2} [0-5][0-9] [0-5][0-9]\.[0-9]{2} ) "
    r"(?P<alt>[ 0-9]{4}[0-9])  (?P<course>[0-9]{3})  "
    r"(?P<dist>[0-9]+\.[0-9] *)(?P<hh>[0-9]{2}):(?P<mm>[0-5][0-9])   $")


def check_plan(name, data, source=None):
    """Read a plan file as the gauge does and return its records; raise
    Problem with the first rule the file breaks."""
    # Line structure: CR only before LF, LF only after CR, CR LF at the end.
    if re.search(rb"\r(?!\n)|(?<!\r)\n", data) or not data.endswith(b"\r\n"):
        raise Problem("line ends are not all CR LF")
    if re.search(rb"[^\x20-\x7e\r\n]", data):
        raise Problem("byte outside printable ASCII")
    text = data.decode("ascii")

    wp_at = text.find("[WAYPOINTS]")
    if wp_at < 0:
        raise Problem("no [WAYPOINTS]")
    head = text[:wp_at]

    # Header keys: found first where they are meant to be, on lines of their own.
    header = {}
    for key in HEADER_KEYS:
        at, value = line_value(text, key)
        if at < 0 or at >= wp_at:
            raise Problem("header key %s missing" % key)
        if at and text[at - 1] != "\n":
            raise Problem("header key %s found inside another line" % key)
        header[key] = value
    aircraft = header["AIRCRAFT="]
    if not 0 < len(aircraft) <= 19:
        raise Problem("AIRCRAFT= text empty or over 19 characters")
    perf = {k: leading_integer(text, text.find(k) + len(k)) for k in HEADER_KEYS[1:]}
    for key, value in perf.items():
        if not re.fullmatch(r"[0-9]+", header[key]) or value <= 0:
            raise Problem("header value %s%r is not a positive integer" % (key, header[key]))
    cruise_alt = perf["CRUISE_ALTITUDE="]

    # Sections: each key found where its own section stands.
    sections = {}
    for section in ("[DEPARTURE]", "[ARRIVAL]"):
        start = head.find(section)
        if start < 0:
            raise Problem("section %s missing" % section)
        later = [p for p in (head.find("[", start + 1), wp_at) if p > start]
        end = min(later)
        ap_at, airport = line_value(text, "AIRPORT=", start)
        rw_at, runway = line_value(text, "RUNWAY=", ap_at if ap_at >= 0 else start)
        if not start < ap_at < end or not start < rw_at < end:
            raise Problem("%s lacks its own AIRPORT= or RUNWAY=" % section)
        if not 5 <= len(airport) <= 12:
            raise Problem("%s AIRPORT=%r: 5 to 12 characters" % (section, airport))
        if not re.fullmatch(r"[0-9]{2}[LCR ]/[0-9]{3}/[0-9]{5}", runway):
            raise Problem("%s RUNWAY=%r is not DDD/HHH/LLLLL" % (section, runway))
        designator, heading, length = runway_field(runway)
        if heading is None or length is None or not 1 <= int(heading) <= 360:
            raise Problem("%s RUNWAY=%r does not read back" % (section, runway))
        sections[section] = (airport, designator, int(heading), int(length))

    # Records: 105-byte strides from two bytes after the header's last character.
    first = wp_at + len("[WAYPOINTS]") + 2
    if text[first - 2:first] != "\r\n":
        raise Problem("[WAYPOINTS] not followed by CR LF")
    body = text[first:]
    if len(body) % RECORD_BYTES:
        raise Problem("waypoint section is %d bytes, not a whole number of records"
                      % len(body))
    records = [body[i:i + RECORD_BYTES] for i in range(0, len(body), RECORD_BYTES)]
    if not 2 <= len(records) <= MAX_RECORDS:
        raise Problem("%d records" % len(records))
    rows = []
    for n, rec in enumerate(records):
        if rec[103:] != "\r\n":
            raise Problem("record %d does not end in CR LF at column 103" % n)
        m = RECORD_PATTERN.match(rec[:103])
        if not m:
            raise Problem("record %d columns malformed: %r" % (n, rec[:103]))
        kind = rec[0:5].strip()
        if kind not in KINDS:
            raise Problem("record %d kind %r" % (n, kind))
        if (kind in ("TOC", "TOD")) != (rec[5:10] == "*****"):
            raise Problem("record %d: only TOC and TOD go without an ident" % n)
        rows.append(dict(kind=kind, ident=rec[5:10], freq=rec[38:44],
                         lat=parse_latitude(rec[46:60]), lon=parse_longitude(rec[60:74]),
                         alt=leading_integer(rec, 75), course=leading_integer(rec, 82),
                         dist=decimal_number(rec, 87), hours=leading_integer(rec, 95),
                         minutes=leading_integer(rec, 98)))
    last = len(rows) - 1

    # Airports at both ends, their idents as the sections name them.
    for section, row in (("[DEPARTURE]", rows[0]), ("[ARRIVAL]", rows[-1])):
        if row["kind"] != "APT":
            raise Problem("%s record is a %s, not an airport" % (section, row["kind"]))
        if sections[section][0][:5] != row["ident"]:
            raise Problem("%s AIRPORT=%r does not match record ident %r"
                          % (section, sections[section][0], row["ident"]))
    shown = route_page_atis(text, records)
    wanted = tuple("---.--" if r["freq"] == "000.00" else r["freq"] for r in (rows[0], rows[-1]))
    if shown != wanted:
        raise Problem("ROUTE page would show ATIS %r, records hold %r" % (shown, wanted))

    # Frequencies by kind.
    for n, r in enumerate(rows):
        f = float(r["freq"])
        ok = {"VOR": 108.0 <= f <= 117.95,
              "APT": f == 0.0 or 108.0 <= f <= 136.99}.get(r["kind"], f == 0.0)
        if not ok:
            raise Problem("record %d (%s): frequency %s" % (n, r["kind"], r["freq"]))

    # Distances, courses and legs against the positions as read back.
    dist = 0.0
    for n, r in enumerate(rows):
        if n:
            a, b = rows[n - 1], r
            leg = distance_nm((a["lat"], a["lon"]), (b["lat"], b["lon"]))
            if leg < 1.0:
                raise Problem("record %d: leg of %.2f NM" % (n, leg))
            dist += leg
            course = whole_course(initial_bearing((a["lat"], a["lon"]), (b["lat"], b["lon"])))
            if r["course"] != course:
                raise Problem("record %d: course %03d, the leg's bearing is %03d"
                              % (n, r["course"], course))
        elif r["course"] != sections["[DEPARTURE]"][2]:
            raise Problem("record 0 course %03d is not the runway heading" % r["course"])
        if abs(r["dist"] - dist) > 0.0501:
            raise Problem("record %d: distance %.1f, %.3f along the route"
                          % (n, r["dist"], dist))

    # Profile: one TOC before one TOD, climb, cruise, descent.
    kinds = [r["kind"] for r in rows]
    if kinds.count("TOC") != 1 or kinds.count("TOD") != 1:
        raise Problem("plan needs exactly one TOC and one TOD")
    toc, tod = kinds.index("TOC"), kinds.index("TOD")
    if not 0 < toc < tod < last:
        raise Problem("TOC and TOD out of order")
    alts = [r["alt"] for r in rows]
    if any(a > cruise_alt for a in alts) or alts[toc] != cruise_alt or alts[tod] != cruise_alt:
        raise Problem("altitudes do not meet the cruise altitude at TOC and TOD")
    if (alts[:toc + 1] != sorted(alts[:toc + 1])
            or any(a != cruise_alt for a in alts[toc:tod + 1])
            or alts[tod:] != sorted(alts[tod:], reverse=True)):
        raise Problem("altitudes do not climb, cruise and descend: %r" % alts)

    # The vertical profile as the FMC flies it.
    for n, r in enumerate(rows):
        r["turn"] = 0.0
        if 0 < n < last:
            a, b = rows[n - 1], rows[n + 1]
            r["turn"] = angle_between(initial_bearing((a["lat"], a["lon"]), (r["lat"], r["lon"])),
                                      initial_bearing((r["lat"], r["lon"]), (b["lat"], b["lon"])))
    fig = dict(cruise_altitude=cruise_alt, climb_speed=perf["CLIMB_SPEED="],
               cruise_speed=perf["CRUISE_SPEED="], descent_speed=perf["DESCENT_SPEED="],
               climb_rate=perf["CLIMB_RATE="], descent_rate=perf["DESCENT_RATE="])
    for record, text in profile.judge_profile(fig, rows, toc, tod):
        raise Problem("profile: %s%s" % ("" if record is None else "record %d: " % record, text))

    # Times: climb speed to the TOC, cruise speed to the TOD, descent after,
    # each as the ground speed it gives at the leg's altitude.
    minutes = 0.0
    for n, r in enumerate(rows):
        if n:
            speed = (perf["CLIMB_SPEED="] if n <= toc else
                     perf["CRUISE_SPEED="] if n <= tod else perf["DESCENT_SPEED="])
            minutes += profile.leg_minutes(r["dist"] - rows[n - 1]["dist"], speed,
                                           rows[n - 1]["alt"], r["alt"])
        written = r["hours"] * 60 + r["minutes"]
        if abs(written - minutes) > 0.5 + 0.05:
            raise Problem("record %d: time %02d:%02d, %.1f minutes planned"
                          % (n, r["hours"], r["minutes"], minutes))

    # Against the route data it was made from, when given.
    if source is not None:
        check_against_source(rows, sections, source)

    # What this particular sample is for.
    expect = EXPECT.get(name, {})
    total = rows[-1]["dist"]
    if not expect.get("min_nm", 0) <= total <= expect.get("max_nm", 1e9):
        raise Problem("route length %.1f NM outside %s" % (total, expect))
    if not expect.get("min_cruise", 0) <= cruise_alt <= expect.get("max_cruise", 1e9):
        raise Problem("cruise altitude %d outside %s" % (cruise_alt, expect))
    if "max_turn" in expect:
        inbound = float(sections["[DEPARTURE]"][2])
        for n in range(1, len(rows)):
            a, b = rows[n - 1], rows[n]
            outbound = initial_bearing((a["lat"], a["lon"]), (b["lat"], b["lon"]))
            if angle_between(inbound, outbound) > expect["max_turn"]:
                raise Problem("turn of %.0f degrees at record %d"
                              % (angle_between(inbound, outbound), n - 1))
            inbound = (initial_bearing((b["lat"], b["lon"]), (a["lat"], a["lon"])) + 180.0) % 360.0
    if "crosses" in expect:
        meridian = expect["crosses"]
        if not any(a["lon"] * b["lon"] < 0 and (abs(a["lon"]) > 90) == (meridian == 180)
                   for a, b in zip(rows, rows[1:])):
            raise Problem("no leg crosses the %d degree meridian" % meridian)
    return rows


def check_against_source(rows, sections, route):
    points = ([route.departure] + list(route.fixes) + [route.arrival])
    named = [r for r in rows if r["kind"] not in ("TOC", "TOD")]
    if [p.ident for p in points] != [r["ident"].strip() for r in named]:
        raise Problem("waypoints differ from the route data")
    for p, r in zip(points, named):
        # Half a hundredth of an arc-second, and a little for float noise.
        if abs(p.lat - r["lat"]) * 3600 > 0.0051 or abs(p.lon - r["lon"]) * 3600 > 0.0051:
            raise Problem("%s position does not read back" % p.ident)
    for section, ap in (("[DEPARTURE]", route.departure), ("[ARRIVAL]", route.arrival)):
        _, designator, heading, length = sections[section]
        if (designator.strip(), heading, length) != (ap.runway.designator,
                                                     ap.runway.heading, ap.runway.length_ft):
            raise Problem("%s runway does not read back" % section)
    if rows[0]["alt"] != route.departure.elevation_ft or rows[-1]["alt"] != route.arrival.elevation_ft:
        raise Problem("airport records do not carry the airport elevations")


def check_folder(folder, sources=None):
    """Check every .pln file of the folder; print a line each; True if all pass."""
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".pln"))
    passed = failed = 0
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        try:
            rows = check_plan(name, data, (sources or {}).get(name))
        except Problem as e:
            failed += 1
            print("FAIL %-16s %s" % (name, e))
            continue
        passed += 1
        minutes = rows[-1]["hours"] * 60 + rows[-1]["minutes"]
        print("ok   %-16s %3d records %7.1f NM  %d:%02d" % (
            name, len(rows), rows[-1]["dist"], minutes // 60, minutes % 60))
    missing = [n for n in EXPECT if n not in names]
    for name in missing:
        failed += 1
        print("FAIL %-16s missing" % name)
    ok_table, bad_table = spoiled_copies(folder, names)
    passed += ok_table
    failed += bad_table
    print("%d passed, %d failed" % (passed, failed))
    return failed == 0


# ---------------------------------------------------------------- spoiled copies

def _poke(data, n, column, text):
    """Overwrite columns of record n (negative counts from the end)."""
    first = data.index(b"[WAYPOINTS]\r\n") + len(b"[WAYPOINTS]\r\n")
    count = (len(data) - first) // RECORD_BYTES
    at = first + (n % count) * RECORD_BYTES + column
    return data[:at] + text + data[at + len(text):]


SPOILERS = [
    # (what is spoiled, how, words the complaint must contain)
    ("LF-only line ends", lambda d: d.replace(b"\r\n", b"\n"), "CR LF"),
    ("blank line after the last record", lambda d: d + b"\r\n", "whole number"),
    ("final CR LF missing", lambda d: d[:-2], "CR LF"),
    ("header key missing", lambda d: d.replace(b"DESCENT_SPEED=250\r\n", b""), "missing"),
    ("descent speed past the limit below 10000 ft",
     lambda d: d.replace(b"DESCENT_SPEED=250", b"DESCENT_SPEED=280"), "250 kt"),
    ("descent rate the waypoints do not keep",
     lambda d: d.replace(b"DESCENT_RATE=1700", b"DESCENT_RATE=1000"), "profile"),
    ("header value in flight levels",
     lambda d: d.replace(b"CRUISE_ALTITUDE=17000", b"CRUISE_ALTITUDE=FL170"), "positive integer"),
    ("course of record 2", lambda d: _poke(d, 2, 82, b"000"), "course"),
    ("runway heading", lambda d: d.replace(b"RUNWAY=25R/263/", b"RUNWAY=25R/250/", 1),
     "runway heading"),
    ("distance of the last record", lambda d: _poke(d, -1, 87, b"9"), "distance"),
    ("minutes of record 3", lambda d: _poke(d, 3, 98, b"59"), "time"),
    ("arrival ident", lambda d: d.replace(b"AIRPORT=KSAN \r\n", b"AIRPORT=KSNA \r\n"),
     "does not match"),
    ("arrival ident cut to four characters",
     lambda d: d.replace(b"AIRPORT=KSAN \r\n", b"AIRPORT=KSAN\r\n"), "5 to 12"),
    ("two-character runway designator unpadded",
     lambda d: d.replace(b"RUNWAY=27 /", b"RUNWAY=27/", 1), "RUNWAY"),
    ("digit as a latitude separator", lambda d: _poke(d, 1, 46 + 3, b"5"), "malformed"),
    ("seconds written as 60", lambda d: _poke(d, 1, 46 + 7, b"60"), "malformed"),
    ("altitude above cruise", lambda d: _poke(d, 1, 75, b"99999"), "altitude"),
    ("TOD turned into a fix", lambda d: d.replace(b"TOD  *****", b"FIX  XXXXX"), "TOC and one TOD"),
    ("NDB frequency in kHz", lambda d: _poke(d, 1, 38, b"296.00"), "frequency"),
]


def spoiled_copies(folder, names):
    """Run the spoiler table on the demo plan; (passed, failed) counts."""
    base_name = "KLAX-KSAN.pln"
    if base_name not in names:
        return 0, 0
    with open(os.path.join(folder, base_name), "rb") as f:
        good = f.read()
    passed = failed = 0
    for what, spoil, words in SPOILERS:
        bad = spoil(good)
        try:
            check_plan(base_name, bad)
        except Problem as e:
            if words.lower() in str(e).lower() and bad != good:
                passed += 1
                continue
            print("FAIL spoiled copy (%s) caught for the wrong reason: %s" % (what, e))
        else:
            print("FAIL spoiled copy (%s) not caught" % what)
        failed += 1
    return passed, failed


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "NavData", "FlightPlans")
    return 0 if check_folder(folder) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
