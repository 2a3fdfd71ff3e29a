#!/usr/bin/env python3
"""Sample flight plans for the NavComputer gauge.

Every route is held below as data: the two airports with the runway in use,
the en-route navaids, the cruise level and the A320 performance figures of
the plan header.  From these the generator works out everything else that a
plan file carries: top of climb and top of descent, the planned altitude of
each waypoint, the course of each leg, the cumulative distance and the
cumulative elapsed time.  It then writes one NavData/FlightPlans/DEP-ARR.pln
file per route and runs the checks of check_plans.py over what it wrote; any
failure makes it exit non-zero.

    python3 data/make_plans.py [--out FOLDER]

Plan file layout (8-bit text, every line ends in CR LF):

    AIRCRAFT=, CRUISE_SPEED=, CRUISE_ALTITUDE=, CLIMB_RATE=, DESCENT_RATE=,
    CLIMB_SPEED=, DESCENT_SPEED=            header keys (knots, feet, ft/min)
    [DEPARTURE] / [ARRIVAL]                 AIRPORT=ident padded to 5
                                            RUNWAY=DDD/HHH/LLLLL
    [WAYPOINTS]                             then fixed 105-byte records

Record columns (0-based; the rest are blanks):

    0-4 kind   5-9 ident   12-36 name   38-43 frequency nnn.nn
    46-59 latitude "N51 28 39.00"       60-73 longitude "W000 27 41.00"
    75-79 altitude (ft, right aligned)  82-84 course of the leg ending here
    87-94 cumulative distance (NM, left aligned, one decimal)
    95-96 hours  97 ':'  98-99 minutes  103-104 CR LF

Conventions the generator keeps, and why:

* Positions are rounded to 0.01 arc-second before anything is derived from
  them, so distances and courses agree with what a reader parses back.
* Great-circle distances use an earth radius of 3438 NM, the figure the FMC
  itself uses.  Courses are true initial great-circle bearings, rounded to
  whole degrees, written 001-360.  Record 0 carries the departure runway's
  true heading.
* The header's speeds are indicated airspeeds.  Elapsed times use the
  ground speed each gives at the leg's altitude (standard atmosphere, calm
  air): climb speed on every leg up to the TOC record, cruise speed up to
  the TOD record, descent speed after it.
* The vertical profile is the one the FMC flies (vertical_profile.py, the
  plan tool's rules): TOC where the climb reaches the cruise altitude, TOD
  where the FMC's start of the descent meets the path that ends 950 ft
  above the arrival field 3 NM before it, every waypoint on those paths,
  rounded to 100 ft.  The autopilot guidance selects the TO waypoint's
  altitude, so a waypoint's altitude is the altitude the aircraft should
  have when it gets there.  The cruise speed is Mach 0.78 (at most 300 kt,
  250 kt where the FMC flies it below 10,000 ft).
* Frequencies are written in MHz with two decimals.  ATIS frequencies on the
  25 kHz raster (127.125) are cut to two decimals (127.12), as the radios of
  the simulator show them; "000.00" stands for none.  NDB frequencies are
  in kHz and have no place in that field, so NDBs carry "000.00" too.

Data: elevations, runway thresholds (from which the true runway headings
were computed), runway lengths, ATIS frequencies and navaid positions and
frequencies are those of the OurAirports public-domain data set, and so are
the airport reference points except Heathrow's and Roissy's, which are the
published ones (OurAirports puts them some 500 m off, in the terminals).
"""

import argparse
import math
import os
import sys
from collections import namedtuple

import vertical_profile as profile

EARTH_RADIUS_NM = 3438.0
FIELDS_WIDTH = 103                  # characters of columns in a record
RECORD_BYTES = FIELDS_WIDTH + 2     # and the CR LF that ends it
MAX_RECORDS = 255                   # the FMC holds no more
AIRCRAFT_TEXT_MAX = 19              # what fits after "SPEC: " on a data line

Runway = namedtuple("Runway", "designator heading length_ft")
Airport = namedtuple("Airport", "ident name lat lon elevation_ft atis_khz runway")
Fix = namedtuple("Fix", "kind ident name freq_khz lat lon")
Route = namedtuple(
    "Route",
    "aircraft cruise_altitude climb_rate descent_rate "
    "climb_speed descent_speed departure arrival fixes")


def vor(ident, name, freq_khz, lat, lon):
    return Fix("VOR", ident, name, freq_khz, lat, lon)


def ndb(ident, name, lat, lon):
    return Fix("NDB", ident, name, 0, lat, lon)


# ---------------------------------------------------------------- routes

A320 = "Airbus A320-214"

ROUTES = {
    # The demo flight: a Southern California hop.  Departure off 25R heading
    # west over the sea, a left turn to Santa Catalina, then east along the
    # coast to Oceanside and south to Mission Bay, next to San Diego.  No
    # turn exceeds 90 degrees.  Cruise at FL170, about 300 kt indicated.
    "KLAX-KSAN": Route(
        A320, 17000, 2000, 1700, 250, 250,
        Airport("KLAX", "LOS ANGELES INTL", 33.942501, -118.407997, 125,
                133800, Runway("25R", 263, 12923)),
        Airport("KSAN", "SAN DIEGO INTL", 32.733601, -117.190002, 17,
                134800, Runway("27", 286, 9401)),
        [
            vor("SXC", "SANTA CATALINA VORTAC", 111400, 33.375099, -118.419998),
            vor("OCN", "OCEANSIDE VORTAC", 115300, 33.240601, -117.417999),
            vor("MZB", "MISSION BAY VORTAC", 117800, 32.782200, -117.224998),
        ]),

    # Across the Greenwich meridian: easterly departure off 09R, Biggin,
    # Seaford, over the Channel to Abbeville and down to Roissy, landing
    # on the outer northern runway 27R.
    "EGLL-LFPG": Route(
        A320, 26000, 2000, 1700, 250, 250,
        Airport("EGLL", "LONDON HEATHROW", 51.477500, -0.461389, 83,
                113750, Runway("09R", 90, 12001)),
        Airport("LFPG", "PARIS CHARLES DE GAULLE", 49.009722, 2.547778, 392,
                127125, Runway("27R", 265, 8858)),
        [
            vor("BIG", "BIGGIN VOR/DME", 115100, 51.330898, 0.034811),
            vor("SFD", "SEAFORD VOR/DME", 117000, 50.760601, 0.121944),
            vor("ABB", "ABBEVILLE VOR/DME", 108450, 50.135101, 1.854690),
        ]),

    # Across the 180th meridian: Nadi to Apia via the Nausori VOR and the
    # Matei NDB on Taveuni, which lies just east of the date line.
    "NFFN-NSFA": Route(
        A320, 37000, 2000, 1700, 250, 250,
        Airport("NFFN", "NADI INTL", -17.761822, 177.437843, 59,
                127900, Runway("02", 38, 10739)),
        Airport("NSFA", "FALEOLO INTL", -13.830000, -172.007996, 58,
                0, Runway("08", 89, 9843)),
        [
            vor("NA", "NAUSORI VOR/DME", 112200, -18.042200, 178.561996),
            ndb("MT", "MATEI NDB", -16.688299, -179.880997),
        ]),

    # The longer continental route: New York Kennedy to Miami down the
    # east coast high-altitude VORs, landing on runway 09.
    "KJFK-KMIA": Route(
        A320, 35000, 2000, 1700, 250, 250,
        Airport("KJFK", "JOHN F KENNEDY INTL", 40.639447, -73.779317, 13,
                115100, Runway("22R", 211, 12079)),
        Airport("KMIA", "MIAMI INTL", 25.793200, -80.290604, 8,
                119150, Runway("09", 87, 13016)),
        [
            vor("SIE", "SEA ISLE VORTAC", 114800, 39.095501, -74.800301),
            vor("ORF", "NORFOLK VORTAC", 116900, 36.891899, -76.200302),
            vor("ILM", "WILMINGTON VORTAC", 117000, 34.351700, -77.874397),
            vor("CHS", "CHARLESTON VORTAC", 113500, 32.894299, -80.037804),
            vor("OMN", "ORMOND BEACH VORTAC", 112600, 29.303301, -81.112701),
            vor("PHK", "PAHOKEE VORTAC", 115400, 26.782700, -80.691399),
        ]),
}


# ---------------------------------------------------------------- geodesy

def round_position(lat, lon):
    """Round a position to the 0.01 arc-second that the record can hold."""
    def snap(deg):
        return round(deg * 360000.0) / 360000.0
    return snap(lat), snap(lon)


def distance_nm(a, b):
    """Great-circle distance between two (lat, lon) positions in degrees."""
    p1, p2 = math.radians(a[0]), math.radians(b[0])
    dp = p2 - p1
    dl = math.radians(b[1] - a[1])
    h = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2 * EARTH_RADIUS_NM * math.asin(min(1.0, math.sqrt(h)))


def initial_bearing(a, b):
    """True initial great-circle bearing from a to b, 0 <= result < 360."""
    p1, p2 = math.radians(a[0]), math.radians(b[0])
    dl = math.radians(b[1] - a[1])
    y = math.sin(dl) * math.cos(p2)
    x = math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dl)
    return math.degrees(math.atan2(y, x)) % 360.0


def point_between(a, b, fraction):
    """The point at a fraction of the great circle from a to b."""
    p1, l1 = math.radians(a[0]), math.radians(a[1])
    p2, l2 = math.radians(b[0]), math.radians(b[1])
    delta = distance_nm(a, b) / EARTH_RADIUS_NM
    if delta == 0.0:
        return a
    s = math.sin(delta)
    wa = math.sin((1 - fraction) * delta) / s
    wb = math.sin(fraction * delta) / s
    x = wa * math.cos(p1) * math.cos(l1) + wb * math.cos(p2) * math.cos(l2)
    y = wa * math.cos(p1) * math.sin(l1) + wb * math.cos(p2) * math.sin(l2)
    z = wa * math.sin(p1) + wb * math.sin(p2)
    lat = math.degrees(math.atan2(z, math.hypot(x, y)))
    lon = math.degrees(math.atan2(y, x))
    return lat, lon


def angle_between(a, b):
    d = abs(a - b) % 360.0
    return 360.0 - d if d > 180.0 else d


def whole_course(bearing):
    """Whole degrees, halves up, north written as 360."""
    c = int(math.floor(bearing + 0.5)) % 360
    return 360 if c == 0 else c


# ---------------------------------------------------------------- formatting

def format_angle(deg, positive, negative, degree_digits):
    """'N51 28 39.00' / 'W000 27 41.00', blank padded to 14 columns."""
    hundredths = int(round(abs(deg) * 360000.0))
    d, rest = divmod(hundredths, 360000)
    m, s = divmod(rest, 6000)
    text = "%s%0*d %02d %02d.%02d" % (negative if deg < 0 else positive,
                                     degree_digits, d, m, s // 100, s % 100)
    return text.ljust(14)


def format_frequency(khz):
    """MHz with two decimals; kHz below the tens are dropped, not rounded."""
    return "%03d.%02d" % (khz // 1000, (khz % 1000) // 10)


def pad(text, width):
    if len(text) > width:
        raise ValueError("%r does not fit in %d columns" % (text, width))
    return text.ljust(width)


def format_record(r):
    cols = (pad(r["kind"], 5) + pad(r["ident"], 5) + "  "
            + pad(r["name"], 25) + " "
            + format_frequency(r["freq_khz"]) + "  "
            + format_angle(r["lat"], "N", "S", 2)
            + format_angle(r["lon"], "E", "W", 3) + " "
            + "%5d" % r["altitude"] + "  "
            + "%03d" % r["course"] + "  "
            + pad("%.1f" % r["distance"], 8)
            + "%02d:%02d" % divmod(r["minutes"], 60)
            + "   ")
    assert len(cols) == FIELDS_WIDTH, (len(cols), cols)
    return cols + "\r\n"


def format_runway(rw):
    return "%s/%03d/%05d" % (pad(rw.designator, 3), rw.heading, rw.length_ft)


# ---------------------------------------------------------------- planning

def waypoint(kind, ident, name, freq_khz, position):
    lat, lon = round_position(*position)
    return dict(kind=kind, ident=ident, name=name, freq_khz=freq_khz,
                lat=lat, lon=lon)


def cumulative(points):
    out = [0.0]
    for a, b in zip(points, points[1:]):
        out.append(out[-1] + distance_nm((a["lat"], a["lon"]), (b["lat"], b["lon"])))
    return out


def insert_at_distance(points, along, kind, name, clearance):
    """Insert a point 'along' NM from the start, on the leg that holds it,
    at least `clearance` NM from either end of that leg."""
    cum = cumulative(points)
    for i in range(len(points) - 1):
        if cum[i] < along < cum[i + 1]:
            a, b = points[i], points[i + 1]
            f = (along - cum[i]) / (cum[i + 1] - cum[i])
            p = point_between((a["lat"], a["lon"]), (b["lat"], b["lon"]), f)
            # A marker on top of a waypoint would make a leg of no length,
            # which the guidance cannot sequence sensibly.
            if min(along - cum[i], cum[i + 1] - along) < clearance - 1e-9:
                raise ValueError("%s within %.0f NM of %s or %s"
                                 % (kind, clearance, a["ident"], b["ident"]))
            points.insert(i + 1, waypoint(kind, "*****", name, 0, p))
            return i + 1
    raise ValueError("%s at %.1f NM is not on the route" % (kind, along))


def build_plan(route):
    dep, arr = route.departure, route.arrival
    points = ([waypoint("APT", dep.ident, dep.name, dep.atis_khz, (dep.lat, dep.lon))]
              + [waypoint(f.kind, f.ident, f.name, f.freq_khz, (f.lat, f.lon))
                 for f in route.fixes]
              + [waypoint("APT", arr.ident, arr.name, arr.atis_khz, (arr.lat, arr.lon))])

    distances = cumulative(points)
    turns = [0.0] + [angle_between(
        initial_bearing((a["lat"], a["lon"]), (b["lat"], b["lon"])),
        initial_bearing((b["lat"], b["lon"]), (c["lat"], c["lon"])))
        for a, b, c in zip(points, points[1:], points[2:])] + [0.0]
    total = distances[-1]
    fig, toc_nm, tod_nm, altitude = profile.place_profile(
        distances, turns, dep.elevation_ft, arr.elevation_ft,
        dict(cruise_altitude=route.cruise_altitude, climb_speed=route.climb_speed,
             descent_speed=route.descent_speed, climb_rate=route.climb_rate,
             descent_rate=route.descent_rate),
        angle_between(dep.runway.heading,
                      initial_bearing((points[0]["lat"], points[0]["lon"]),
                                      (points[1]["lat"], points[1]["lon"]))))
    toc = insert_at_distance(points, toc_nm, "TOC", "TOP OF CLIMB", profile.TOC_CLEAR_NM)
    tod = insert_at_distance(points, tod_nm, "TOD", "TOP OF DESCENT", profile.TOD_CLEAR_NM)

    cum = cumulative(points)
    minutes = 0.0
    for i, p in enumerate(points):
        p["distance"] = cum[i]
        if i == 0:
            p["course"] = dep.runway.heading
            p["altitude"] = dep.elevation_ft
        else:
            prev = points[i - 1]
            p["course"] = whole_course(initial_bearing((prev["lat"], prev["lon"]),
                                                       (p["lat"], p["lon"])))
            if i == len(points) - 1:
                p["altitude"] = arr.elevation_ft
            elif i in (toc, tod):
                p["altitude"] = route.cruise_altitude
            else:
                p["altitude"] = int(profile._round(altitude(cum[i]), 100))
            speed = (fig["climb_speed"] if i <= toc
                     else fig["cruise_speed"] if i <= tod
                     else fig["descent_speed"])
            minutes += profile.leg_minutes(cum[i] - cum[i - 1], speed, prev["altitude"],
                                           p["altitude"])
        p["minutes"] = int(math.floor(minutes + 0.5))
    return fig, points


def render(route):
    """The plan file of a route, as bytes."""
    dep, arr = route.departure, route.arrival
    if len(route.aircraft) > AIRCRAFT_TEXT_MAX:
        raise ValueError("aircraft text too long: %r" % route.aircraft)
    fig, points = build_plan(route)
    if len(points) > MAX_RECORDS:
        raise ValueError("%d records, at most %d" % (len(points), MAX_RECORDS))

    lines = [
        "AIRCRAFT=%s" % route.aircraft,
        "CRUISE_SPEED=%d" % fig["cruise_speed"],
        "CRUISE_ALTITUDE=%d" % route.cruise_altitude,
        "CLIMB_RATE=%d" % route.climb_rate,
        "DESCENT_RATE=%d" % route.descent_rate,
        "CLIMB_SPEED=%d" % route.climb_speed,
        "DESCENT_SPEED=%d" % route.descent_speed,
        "",
        "[DEPARTURE]",
        # The first five characters must equal the ident column of the
        # airport's record for the ROUTE page to find its ATIS frequency.
        "AIRPORT=%s" % pad(dep.ident, 5),
        "RUNWAY=%s" % format_runway(dep.runway),
        "",
        "[ARRIVAL]",
        "AIRPORT=%s" % pad(arr.ident, 5),
        "RUNWAY=%s" % format_runway(arr.runway),
        "",
        "[WAYPOINTS]",
    ]
    text = "".join(line + "\r\n" for line in lines)
    text += "".join(format_record(p) for p in points)
    return text.encode("cp1252")


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "NavData", "FlightPlans"),
                        help="folder to write the .pln files into")
    args = parser.parse_args(argv)

    os.makedirs(args.out, exist_ok=True)
    sources = {}
    for name, route in ROUTES.items():
        path = os.path.join(args.out, name + ".pln")
        with open(path, "wb") as f:
            f.write(render(route))
        sources[name + ".pln"] = route
        print("wrote %s" % path)

    sys.path.insert(0, here)
    import check_plans
    return 0 if check_plans.check_folder(args.out, sources) else 1


if __name__ == "__main__":
    sys.exit(main())
