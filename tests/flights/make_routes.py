#!/usr/bin/env python3
"""The flight corpus: real routes between real airports, written in the
plan formats that `fmcplan import` reads, and checked for plausibility.

Every route is held below as data: the two airports (position, elevation,
the runway in use), the points between them (navaids, fixes, and latitude/
longitude points where real routes use them, over the oceans and on long
great-circle tracks), the cruise level, the format it is stored in, the
largest distance from the route its flight may show and why, the wind it
is flown in, and whether the plan gives its points altitudes of their own.
The script writes each route into tests/flights/routes/ in its format and
the list tests/flights/routes.txt that the corpus runner reads (file,
limit, wind, import options, reason), then checks what it wrote:

* airports and points lie where the earth has them (latitude and
  longitude in range), legs are at least 1 NM and at most 700 NM, and the
  route is no more than 1.6 times its great-circle distance unless it is
  marked as one that turns back;
* every format is used at least twice, and the corpus covers what breaks
  guidance: above 60 N, both the 180 and the 0 meridian crossed, the
  southern hemisphere, hops under 60 NM, a route of 100 or more points,
  turns of more than 90 degrees, a route that doubles back, airports
  above 5000 ft, high fields at both ends, plans with altitudes of their
  own, and routes in a wind.

    python3 tests/flights/make_routes.py [--check]

With --check nothing is written: the files on disk must be what the data
gives (the test command runs this), and the checks above must hold.

Data: the airport reference points and elevations are the published ones,
held against the OpenFlights airport table (all within 0.7 NM).  Navaid
positions are those of the charts, to about a nautical mile; frequencies in
MHz.  Runway headings are true headings to the degree, lengths in feet.
"""

import math
import os
import sys
from collections import namedtuple

EARTH_RADIUS_NM = 3438.0
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "routes")
LIST = os.path.join(HERE, "routes.txt")

Airport = namedtuple("Airport", "ident name lat lon elevation_ft runway")  # runway "25R/263/12923"
Point = namedtuple("Point", "kind ident name lat lon freq")  # kind VOR, NDB, FIX, LL
# wind: "DIR/KT" the route is flown in (None: calm); own_altitudes: the
# planner's file gives each point between the airports an altitude of its
# own (the formats that can carry one), which the importer weighs.
Route = namedtuple("Route", "departure arrival points cruise fmt limit_nm reason turns_back wind own_altitudes",
                   defaults=(None, False))


def apt(ident, name, lat, lon, elev, runway):
    return Airport(ident, name, lat, lon, elev, runway)


def vor(ident, name, lat, lon, freq):
    return Point("VOR", ident, name, lat, lon, freq)


def ll(lat, lon):
    """A latitude/longitude point, named as route strings name them
    (6230N, 62N030W style)."""
    ns, ew = ("N" if lat >= 0 else "S"), ("E" if lon >= 0 else "W")
    alat, alon = abs(lat), abs(lon)
    if alat == int(alat) and alon == int(alon):
        name = "%02d%s%03d%s" % (alat, ns, alon, ew)
    else:
        name = "%02d%02d%s%03d%02d%s" % (int(alat), round((alat - int(alat)) * 60), ns,
                                         int(alon), round((alon - int(alon)) * 60), ew)
    return Point("LL", name, name, lat, lon, 0.0)


# ---------------------------------------------------------------- airports

A = {a.ident: a for a in [
    apt("PANC", "TED STEVENS ANCHORAGE INTL", 61.1744, -149.9964, 152, "15/163/10960"),
    apt("PAFA", "FAIRBANKS INTL", 64.8151, -147.8563, 439, "20R/218/11800"),
    apt("ENGM", "OSLO GARDERMOEN", 60.1939, 11.1004, 681, "01L/014/11811"),
    apt("ENTC", "TROMSO LANGNES", 69.6833, 18.9189, 31, "19/196/7848"),
    apt("ENSB", "SVALBARD LONGYEAR", 78.2461, 15.4656, 88, "28/289/7608"),
    apt("BIKF", "KEFLAVIK INTL", 63.9850, -22.6056, 171, "28/279/10056"),
    apt("BGBW", "NARSARSUAQ", 61.1605, -45.4260, 112, "07/058/6004"),
    apt("ESSA", "STOCKHOLM ARLANDA", 59.6519, 17.9186, 137, "08/077/8202"),
    apt("EFHK", "HELSINKI VANTAA", 60.3172, 24.9633, 179, "22R/225/11286"),
    apt("PADK", "ADAK", 51.8780, -176.6460, 18, "23/240/7790"),
    apt("PASY", "EARECKSON AS SHEMYA", 52.7123, 174.1136, 95, "28/287/10003"),
    apt("NFFN", "NADI INTL", -17.7554, 177.4434, 59, "02/038/10739"),
    apt("NFTF", "FUA'AMOTU INTL", -21.2412, -175.1496, 126, "11/123/8796"),
    apt("LFPG", "PARIS CHARLES DE GAULLE", 49.0097, 2.5479, 392, "27L/266/13829"),
    apt("EGCC", "MANCHESTER", 53.3537, -2.2750, 257, "23R/225/10007"),
    apt("LEBL", "BARCELONA EL PRAT", 41.2971, 2.0785, 14, "24R/245/8727"),
    apt("LEMD", "MADRID BARAJAS", 40.4719, -3.5626, 1998, "32L/324/11483"),
    apt("EGKK", "LONDON GATWICK", 51.1481, -0.1903, 202, "08R/078/10879"),
    apt("EGLL", "LONDON HEATHROW", 51.4700, -0.4543, 83, "27L/270/12008"),
    apt("YSSY", "SYDNEY KINGSFORD SMITH", -33.9461, 151.1772, 21, "16R/168/12999"),
    apt("YMML", "MELBOURNE", -37.6733, 144.8433, 434, "34/346/11998"),
    apt("FAOR", "JOHANNESBURG OR TAMBO", -26.1392, 28.2460, 5558, "21R/205/14495"),
    apt("FACT", "CAPE TOWN INTL", -33.9649, 18.6017, 151, "01/007/10502"),
    apt("SAEZ", "BUENOS AIRES EZEIZA", -34.8222, -58.5358, 67, "29/280/10827"),
    apt("SCEL", "SANTIAGO ARTURO MERINO BENITEZ", -33.3930, -70.7858, 1555, "17L/178/12303"),
    apt("NZAA", "AUCKLAND INTL", -37.0082, 174.7850, 23, "23L/252/11926"),
    apt("NZWN", "WELLINGTON INTL", -41.3272, 174.8053, 41, "16/170/6351"),
    apt("SLLP", "LA PAZ EL ALTO", -16.5133, -68.1923, 13325, "28/271/13123"),
    apt("SPJC", "LIMA JORGE CHAVEZ", -12.0219, -77.1143, 113, "16/159/11506"),
    apt("WSSS", "SINGAPORE CHANGI", 1.3502, 103.9940, 22, "02L/020/13123"),
    apt("WIII", "JAKARTA SOEKARNO HATTA", -6.1256, 106.6559, 34, "07R/072/12008"),
    apt("SKBO", "BOGOTA EL DORADO", 4.7016, -74.1469, 8361, "13L/136/12467"),
    apt("SEQM", "QUITO MARISCAL SUCRE", -0.1292, -78.3575, 7841, "18/179/13451"),
    apt("KDEN", "DENVER INTL", 39.8617, -104.6731, 5434, "34L/352/16000"),
    apt("KASE", "ASPEN PITKIN COUNTY", 39.2232, -106.8688, 7820, "15/165/8006"),
    apt("PHNL", "HONOLULU INTL", 21.3187, -157.9225, 13, "08R/081/12000"),
    apt("PHMK", "MOLOKAI", 21.1529, -157.0963, 454, "05/065/4494"),
    apt("KSFO", "SAN FRANCISCO INTL", 37.6189, -122.3750, 13, "28R/298/11870"),
    apt("KSJC", "SAN JOSE INTL", 37.3626, -121.9291, 62, "30L/314/11000"),
    apt("KLAX", "LOS ANGELES INTL", 33.9425, -118.4081, 128, "25R/263/12923"),
    apt("KSAN", "SAN DIEGO INTL", 32.7336, -117.1897, 17, "27/286/9401"),
    apt("KJFK", "JOHN F KENNEDY INTL", 40.6398, -73.7789, 13, "22R/211/12079"),
    apt("EGPH", "EDINBURGH", 55.9500, -3.3725, 135, "24/237/08386"),
    apt("EGPF", "GLASGOW", 55.8719, -4.4331, 26, "23/228/08743"),
    apt("EDDH", "HAMBURG", 53.6304, 9.9882, 53, "23/233/12028"),
    apt("EDDW", "BREMEN", 53.0475, 8.7867, 14, "27/266/06693"),
    apt("KBOS", "BOSTON LOGAN INTL", 42.3643, -71.0052, 20, "22L/201/10005"),
    apt("KPVD", "PROVIDENCE T F GREEN", 41.7240, -71.4282, 55, "05/035/08700"),
    apt("MMMX", "MEXICO CITY BENITO JUAREZ INTL", 19.4363, -99.0721, 7316, "05R/057/12966"),
    apt("MMPB", "PUEBLA HERMANOS SERDAN INTL", 19.1581, -98.3714, 7361, "17/174/11811"),
    apt("HAAB", "ADDIS ABABA BOLE INTL", 8.9779, 38.7993, 7625, "07R/072/12467"),
    apt("HABD", "BAHIR DAR", 11.6081, 37.3216, 5978, "04/040/09843"),
    apt("SPZO", "CUSCO ALEJANDRO VELASCO ASTETE", -13.5357, -71.9388, 10860, "28/278/11146"),
    apt("EBBR", "BRUSSELS", 50.9014, 4.4844, 184, "25R/245/11936"),
    apt("EDDK", "COLOGNE BONN", 50.8659, 7.1427, 302, "14L/137/12516"),
    apt("KPHL", "PHILADELPHIA INTL", 39.8719, -75.2411, 36, "27L/262/12000"),
    apt("LSZH", "ZURICH", 47.4647, 8.5492, 1416, "28/275/08202"),
    apt("LSZB", "BERN BELP", 46.9122, 7.4992, 1674, "32/318/05676"),
]}

# ---------------------------------------------------------------- navaids

N = {p.ident: p for p in [
    vor("ANC", "ANCHORAGE VORTAC", 61.1506, -150.2062, 114.3),
    vor("TKA", "TALKEETNA VOR/DME", 62.2985, -150.1057, 116.2),
    vor("ENN", "NENANA VORTAC", 64.5900, -149.0725, 116.3),
    vor("BOO", "BODO VOR/DME", 67.2700, 14.3617, 117.55),
    vor("NA", "NAUSORI VOR/DME", -18.042200, 178.561996, 112.2),
    vor("ABB", "ABBEVILLE VOR/DME", 50.135101, 1.854690, 108.45),
    vor("LAM", "LAMBOURNE VOR/DME", 51.6461, 0.1517, 115.6),
    vor("BNN", "BOVINGDON VOR/DME", 51.7261, -0.5497, 113.75),
    vor("DTY", "DAVENTRY VOR/DME", 52.1803, -1.1139, 116.4),
    vor("HON", "HONILEY VOR/DME", 52.3569, -1.6631, 113.65),
    vor("TNT", "TRENT VOR/DME", 53.0539, -1.6700, 115.7),
    vor("DVR", "DOVER VOR/DME", 51.1628, 1.3597, 114.95),
    vor("BIG", "BIGGIN VOR/DME", 51.330898, 0.034811, 115.1),
    vor("CB", "CANBERRA VOR/DME", -35.3067, 149.1950, 116.7),
    vor("DEN", "DENVER VOR/DME", 39.8124, -104.6608, 117.9),
    vor("DBL", "RED TABLE VOR/DME", 39.4392, -106.8946, 113.0),
    vor("MKK", "MOLOKAI VORTAC", 21.1372, -157.1672, 116.1),
    vor("OSI", "WOODSIDE VORTAC", 37.3925, -122.2814, 113.9),
    vor("OAK", "OAKLAND VORTAC", 37.7259, -122.2236, 116.8),
    vor("SXC", "SANTA CATALINA VORTAC", 33.375099, -118.419998, 111.4),
    vor("SLI", "SEAL BEACH VORTAC", 33.7833, -118.0533, 115.7),
    vor("OCN", "OCEANSIDE VORTAC", 33.240601, -117.417999, 115.3),
    vor("MZB", "MISSION BAY VORTAC", 32.782200, -117.224998, 117.8),
    vor("SAX", "SPARTA VORTAC", 41.0676, -74.5383, 115.7),
]}


# ---------------------------------------------------------------- geodesy

def distance_nm(a, b):
    p1, p2 = math.radians(a[0]), math.radians(b[0])
    dl = math.radians(b[1] - a[1])
    h = math.sin((p2 - p1) / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2 * EARTH_RADIUS_NM * math.asin(min(1.0, math.sqrt(h)))


def bearing(a, b):
    p1, p2 = math.radians(a[0]), math.radians(b[0])
    dl = math.radians(b[1] - a[1])
    y = math.sin(dl) * math.cos(p2)
    x = math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dl)
    return math.degrees(math.atan2(y, x)) % 360.0


def along(a, b, f):
    """The point a fraction f of the way from a to b on the great circle."""
    p1, l1, p2, l2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    d = distance_nm(a, b) / EARTH_RADIUS_NM
    if d == 0:
        return a
    s1, s2 = math.sin((1 - f) * d) / math.sin(d), math.sin(f * d) / math.sin(d)
    x = s1 * math.cos(p1) * math.cos(l1) + s2 * math.cos(p2) * math.cos(l2)
    y = s1 * math.cos(p1) * math.sin(l1) + s2 * math.cos(p2) * math.sin(l2)
    z = s1 * math.sin(p1) + s2 * math.sin(p2)
    return (math.degrees(math.atan2(z, math.hypot(x, y))), math.degrees(math.atan2(y, x)))


def turn(inbound, outbound):
    return abs((outbound - inbound + 180.0) % 360.0 - 180.0)


def great_circle_points(a, b, every_deg_lon):
    """Latitude/longitude points where the great circle from a to b crosses
    each multiple of `every_deg_lon` degrees of longitude, in the order
    flown; the longitude must change one way only along the way."""
    east = b[1] > a[1]
    first = math.floor(a[1] / every_deg_lon) + 1 if east else math.ceil(a[1] / every_deg_lon) - 1
    last = math.ceil(b[1] / every_deg_lon) - 1 if east else math.floor(b[1] / every_deg_lon) + 1
    pts = []
    for k in (range(first, last + 1) if east else range(first, last - 1, -1)):
        lon = k * every_deg_lon
        lo, hi = 0.0, 1.0
        for _ in range(60):
            mid = (lo + hi) / 2
            if (along(a, b, mid)[1] < lon) == east:
                lo = mid
            else:
                hi = mid
        lat = along(a, b, lo)[0]
        pts.append(ll(round(lat * 60) / 60, lon))
    return pts


# ---------------------------------------------------------------- routes

def transcon_points():
    """KSFO to KJFK: out over Oakland, then the great circle as the
    latitude/longitude points of every 0.4 degree of longitude, into
    Sparta."""
    pts = [N["OAK"]]
    for p in great_circle_points((N["OAK"].lat, N["OAK"].lon), (N["SAX"].lat, N["SAX"].lon), 0.4):
        if distance_nm((p.lat, p.lon), (N["OAK"].lat, N["OAK"].lon)) > 15 and \
                distance_nm((p.lat, p.lon), (N["SAX"].lat, N["SAX"].lon)) > 15:
            pts.append(p)
    pts.append(N["SAX"])
    return pts


# Why a limit holds, added to each route's own words by reason() below.
TURN_LIMIT = ("the largest turn, %.0f degrees at %s, is flown at up to 2.5 deg/s: the turn's width, "
              "plus the sequencing rule that waits until the heading lies within 30 degrees of the next leg")
BASE_LIMIT = "no turn over 45 degrees: the autopilot's heading steps hold the track within a few miles"

ROUTES = {
    # Above 60 N.
    "PANC-PAFA": Route(A["PANC"], A["PAFA"], [N["ANC"], N["TKA"], N["ENN"]], 23000, "fms", 5.0,
                       "above 60 N", False),
    "ENGM-ENTC": Route(A["ENGM"], A["ENTC"], [ll(62, 12), ll(64, 13), ll(66, 13.5), N["BOO"], ll(68.5, 16.5)],
                       35000, "xml-pln", 5.0, "above 60 N up to 69.7 N", False),
    "ENTC-ENSB": Route(A["ENTC"], A["ENSB"], [ll(72, 18), ll(74, 17), ll(76, 16)], 33000, "ofp", 5.0,
                       "70 N to 78 N, where a degree of longitude is a fifth of one at the equator", False),
    "BIKF-BGBW": Route(A["BIKF"], A["BGBW"], [ll(63.5, -27), ll(63, -30), ll(62, -40), ll(61.5, -43.5)], 37000, "gpx", 6.0,
                       "61 N to 64 N across the Denmark Strait", False),
    "ESSA-EFHK": Route(A["ESSA"], A["EFHK"], [ll(60, 20), ll(60, 22)], 25000, "fs9-pln", 5.0,
                       "about 60 N across the Baltic", False),
    # The 180 degree meridian.
    "PADK-PASY": Route(A["PADK"], A["PASY"], [ll(52.25, -179), ll(52.5, 178), ll(52.65, 176)], 31000, "fms", 5.0,
                       "west across the 180 degree meridian along the Aleutians", False),
    "NFFN-NFTF": Route(A["NFFN"], A["NFTF"], [N["NA"], ll(-19.5, 180), ll(-20.5, -177)], 35000, "ofp", 5.0,
                       "east across the 180 degree meridian in the southern hemisphere", False),
    # The 0 degree meridian.
    "LFPG-EGCC": Route(A["LFPG"], A["EGCC"], [N["ABB"], N["LAM"], N["BNN"], N["DTY"], N["HON"], N["TNT"]], 27000, "gpx", 6.0,
                       "west across the 0 degree meridian at Lambourne", False),
    "LEBL-LEMD": Route(A["LEBL"], A["LEMD"], [ll(41.5, 1), ll(41.2, 0), ll(40.9, -1.5)], 27000, "xml-pln", 5.0,
                       "west across the 0 degree meridian", False),
    "EGKK-EGLL": Route(A["EGKK"], A["EGLL"], [N["DVR"], N["BIG"]], 12000, "fs9-pln", 8.0,
                       "doubles back at DVR, and crosses the 0 degree meridian twice", True),
    # The southern hemisphere.
    "YSSY-YMML": Route(A["YSSY"], A["YMML"], [ll(-34.5, 150.25), N["CB"], ll(-36.5, 147)], 35000, "fs9-pln", 5.0,
                       "southern hemisphere", False),
    "FAOR-FACT": Route(A["FAOR"], A["FACT"], [ll(-28.5, 25), ll(-31, 22)], 37000, "xml-pln", 5.0,
                       "southern hemisphere from a field at 5558 ft", False),
    "SAEZ-SCEL": Route(A["SAEZ"], A["SCEL"], [ll(-34.5, -62), ll(-33.5, -66), ll(-33.2, -69)], 37000, "ofp", 5.0,
                       "southern hemisphere across the Andes", False),
    "NZAA-NZWN": Route(A["NZAA"], A["NZWN"], [ll(-38.5, 175.3), ll(-40, 175.2)], 33000, "gpx", 5.0,
                       "southern hemisphere", False),
    "SLLP-SPJC": Route(A["SLLP"], A["SPJC"], [ll(-16, -70), ll(-14, -74)], 37000, "fms", 5.0,
                       "from a field at 13325 ft in the southern hemisphere", False),
    "WSSS-WIII": Route(A["WSSS"], A["WIII"], [ll(0.5, 104.5), ll(-2, 105.5), ll(-4.5, 106.3)], 35000, "xml-pln", 5.0,
                       "south across the equator", False),
    # Airports above 5000 ft.
    "SKBO-SEQM": Route(A["SKBO"], A["SEQM"], [ll(3, -75.5), ll(1, -77)], 33000, "ofp", 5.0,
                       "from a field at 8361 ft to one at 7841 ft, across the equator", False),
    "KDEN-KASE": Route(A["KDEN"], A["KASE"], [N["DEN"], N["DBL"]], 17000, "fs9-pln", 6.0,
                       "from 5434 ft to 7820 ft", False),
    # Hops under 60 NM.
    "PHNL-PHMK": Route(A["PHNL"], A["PHMK"], [N["MKK"]], 8000, "gpx", 5.0,
                       "a hop of 48 NM", False),
    "KSFO-KSJC": Route(A["KSFO"], A["KSJC"], [N["OSI"]], 6000, "xml-pln", 6.0,
                       "a hop of 31 NM", False),
    # Turns of more than 90 degrees.
    "KLAX-KSAN": Route(A["KLAX"], A["KSAN"], [N["SXC"], N["SLI"], N["OCN"], N["MZB"]], 14000, "fms", 8.0,
                       "turns of more than 90 degrees at SXC and SLI", True),
    # Hops of 30 to 60 NM, some between high fields or in a wind, and
    # plans that give their points altitudes of their own.
    "EGPH-EGPF": Route(A["EGPH"], A["EGPF"], [ll(55.9, -3.9)], 9000, "gpx", 5.0,
                       "a hop of 36 NM", False),
    "EDDH-EDDW": Route(A["EDDH"], A["EDDW"], [ll(53.35, 9.4)], 12000, "fs9-pln", 5.0,
                       "a hop of 54 NM", False),
    "KBOS-KPVD": Route(A["KBOS"], A["KPVD"], [ll(42.05, -71.2)], 10000, "fms", 5.0,
                       "a hop of 43 NM in a wind from 300 at 25 kt, the plan's points at altitudes of its own",
                       False, "300/25", True),
    "MMMX-MMPB": Route(A["MMMX"], A["MMPB"], [ll(19.3, -98.7)], 14000, "xml-pln", 5.0,
                       "a hop of 43 NM between fields at 7316 and 7361 ft, the plan's points at altitudes of its own",
                       False, None, True),
    "LSZH-LSZB": Route(A["LSZH"], A["LSZB"], [ll(47.2, 8.0)], 11000, "gpx", 5.0,
                       "a hop of 55 NM between fields at 1416 and 1674 ft", False),
    # High fields at both ends.
    "HAAB-HABD": Route(A["HAAB"], A["HABD"], [ll(9.8, 38.4), ll(10.8, 37.8)], 27000, "ofp", 5.0,
                       "from a field at 7625 ft to one at 5978 ft, in a wind from 060 at 20 kt", False, "060/20"),
    "SPZO-SLLP": Route(A["SPZO"], A["SLLP"], [ll(-14.5, -70.5), ll(-15.8, -69.2)], 29000, "fms", 5.0,
                       "from a field at 10860 ft to one at 13325 ft", False),
    # Winds, and a plan of a simulator with altitudes of its own. The FMC has
    # no wind: it descends at the plan's rate, so a wind along the track
    # moves the arrival up or down by about its share of the ground speed
    # times the height of the descent; these winds blow across the track.
    "EBBR-EDDK": Route(A["EBBR"], A["EDDK"], [ll(50.85, 5.5), ll(50.9, 6.4)], 21000, "xml-pln", 5.0,
                       "in a wind from 360 at 35 kt, the plan's points at altitudes of its own", False, "360/35",
                       True),
    "KJFK-KPHL": Route(A["KJFK"], A["KPHL"], [ll(40.4, -74.3), ll(40.1, -74.8)], 13000, "ofp", 5.0,
                       "in a wind from 320 at 30 kt", False, "320/30"),
    # A long haul of more than 100 points.
    "KSFO-KJFK": Route(A["KSFO"], A["KJFK"], transcon_points(), 37000, "ofp", 6.0,
                       "2250 NM along the great circle in points 0.4 degree of longitude apart", False),
}


# ---------------------------------------------------------------- writers

def own_altitudes(r):
    """The altitude a planner gives each point between the airports when
    the plan carries altitudes of its own: the flight-planning profile the
    OFP's navlog uses (below), to the hundred feet; None for a plan that
    carries none."""
    if not r.own_altitudes:
        return [None] * len(r.points)
    profile = planning_profile(r)
    return [int(round(profile.altitude(dist) / 100.0)) * 100 for dist in profile.cum[1:-1]]


def dms(value, pos, neg, width):
    h = pos if value >= 0 else neg
    v = abs(value)
    d = int(v)
    m = int((v - d) * 60)
    s = ((v - d) * 60 - m) * 60
    if s >= 59.995:
        s, m = 0.0, m + 1
    if m == 60:
        m, d = 0, d + 1
    return "%s%d\u00b0 %d' %.2f\"" % (h, d, m, s)


def world_position(lat, lon, alt):
    return "%s,%s,%+010.2f" % (dms(lat, "N", "S", 2), dms(lon, "E", "W", 3), alt)


XML_TYPES = {"VOR": "VOR", "NDB": "NDB", "FIX": "Intersection", "LL": "User"}


def write_xml_pln(name, r):
    d, a = r.departure, r.arrival
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<SimBase.Document Type="AceXML" version="1,0">',
             '    <Descr>AceXML Document</Descr>',
             '    <FlightPlan.FlightPlan>',
             '        <Title>%s to %s</Title>' % (d.ident, a.ident),
             '        <FPType>IFR</FPType>',
             '        <RouteType>HighAlt</RouteType>',
             '        <CruisingAlt>%d</CruisingAlt>' % r.cruise,
             '        <DepartureID>%s</DepartureID>' % d.ident,
             '        <DepartureLLA>%s</DepartureLLA>' % world_position(d.lat, d.lon, d.elevation_ft),
             '        <DestinationID>%s</DestinationID>' % a.ident,
             '        <DestinationLLA>%s</DestinationLLA>' % world_position(a.lat, a.lon, a.elevation_ft),
             '        <Descr>%s, %s</Descr>' % (d.ident, a.ident),
             '        <DeparturePosition>%s</DeparturePosition>' % d.runway.split("/")[0],
             '        <DepartureName>%s</DepartureName>' % d.name.title(),
             '        <DestinationName>%s</DestinationName>' % a.name.title(),
             '        <AppVersion>',
             '            <AppVersionMajor>10</AppVersionMajor>',
             '            <AppVersionBuild>61472</AppVersionBuild>',
             '        </AppVersion>']

    def waypoint(ident, kind, lat, lon, alt):
        out = ['        <ATCWaypoint id="%s">' % ident,
               '            <ATCWaypointType>%s</ATCWaypointType>' % kind,
               '            <WorldPosition>%s</WorldPosition>' % world_position(lat, lon, alt)]
        if kind != "User":
            out += ['            <ICAO>', '                <ICAOIdent>%s</ICAOIdent>' % ident,
                    '            </ICAO>']
        out.append('        </ATCWaypoint>')
        return out

    lines += waypoint(d.ident, "Airport", d.lat, d.lon, d.elevation_ft)
    for p, alt in zip(r.points, own_altitudes(r)):
        lines += waypoint(p.ident, XML_TYPES[p.kind], p.lat, p.lon, alt or 0)
    lines += waypoint(a.ident, "Airport", a.lat, a.lon, a.elevation_ft)
    lines += ['    </FlightPlan.FlightPlan>', '</SimBase.Document>']
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def dm(value, pos, neg):
    h = pos if value >= 0 else neg
    v = abs(value)
    d = int(v)
    m = (v - d) * 60
    if m >= 59.995:
        d, m = d + 1, 0.0
    return "%s%d* %05.2f'" % (h, d, m)


FS9_TYPES = {"VOR": "V", "NDB": "N", "FIX": "I", "LL": "U"}


def write_fs9_pln(name, r):
    d, a = r.departure, r.arrival

    def position(lat, lon, alt):
        return "%s, %s, %+010.2f" % (dm(lat, "N", "S"), dm(lon, "E", "W"), alt)

    lines = ["[flightplan]",
             "title=%s to %s" % (d.ident, a.ident),
             "description=%s, %s" % (d.ident, a.ident),
             "type=IFR",
             "routetype=3",
             "cruising_altitude=%d" % r.cruise,
             "departure_id=%s, %s" % (d.ident, position(d.lat, d.lon, d.elevation_ft)),
             "departure_position=%s" % d.runway.split("/")[0],
             "destination_id=%s, %s" % (a.ident, position(a.lat, a.lon, a.elevation_ft)),
             "departure_name=%s" % d.name.title(),
             "destination_name=%s" % a.name.title()]
    n = 0
    lines.append("waypoint.%d=, %s, , %s, A, %s, " % (n, d.ident, d.ident, position(d.lat, d.lon, d.elevation_ft)))
    for p in r.points:
        n += 1
        lines.append("waypoint.%d=, %s, , %s, %s, %s, " % (n, p.ident, p.ident, FS9_TYPES[p.kind],
                                                           position(p.lat, p.lon, 0)))
    n += 1
    lines.append("waypoint.%d=, %s, , %s, A, %s, " % (n, a.ident, a.ident, position(a.lat, a.lon, a.elevation_ft)))
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


FMS_TYPES = {"VOR": 3, "NDB": 2, "FIX": 11, "LL": 28}


def write_fms(name, r):
    d, a = r.departure, r.arrival
    lines = ["I", "1100 Version", "CYCLE 2512", "ADEP %s" % d.ident,
             "DEPRWY RW%s" % d.runway.split("/")[0], "ADES %s" % a.ident,
             "NUMENR %d" % (len(r.points) + 2)]
    lines.append("1 %s ADEP %.6f %.6f %.6f" % (d.ident, d.elevation_ft, d.lat, d.lon))
    for p, alt in zip(r.points, own_altitudes(r)):
        lines.append("%d %s DRCT %.6f %.6f %.6f" % (FMS_TYPES[p.kind], p.ident, alt or 0, p.lat, p.lon))
    lines.append("1 %s ADES %.6f %.6f %.6f" % (a.ident, a.elevation_ft, a.lat, a.lon))
    return ("\n".join(lines) + "\n").encode("ascii")


GPX_TYPES = {"VOR": "VOR", "NDB": "NDB", "FIX": "Intersection", "LL": "User Waypoint"}


def write_gpx(name, r):
    d, a = r.departure, r.arrival
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<gpx version="1.1" creator="flight corpus" xmlns="http://www.topografix.com/GPX/1/1">',
             '  <rte>',
             '    <name>%s to %s</name>' % (d.ident, a.ident)]

    def point(ident, desc, kind, lat, lon, ele_m=None):
        ele = "<ele>%.1f</ele>" % ele_m if ele_m is not None else ""
        return '    <rtept lat="%.6f" lon="%.6f">%s<name>%s</name><desc>%s</desc><type>%s</type></rtept>' % (
            lat, lon, ele, ident, desc, kind)

    lines.append(point(d.ident, d.name, "Airport", d.lat, d.lon, d.elevation_ft * 0.3048))
    for p in r.points:
        lines.append(point(p.ident, p.name, GPX_TYPES[p.kind], p.lat, p.lon))
    lines.append(point(a.ident, a.name, "Airport", a.lat, a.lon, a.elevation_ft * 0.3048))
    lines += ['  </rte>', '</gpx>']
    return ("\n".join(lines) + "\n").encode("utf-8")


# The flight-planning profile the OFP's navlog carries: an A320 climbing at
# 2000 ft/min at 290 kt and descending at 1800 ft/min at 280 kt, cruising
# at 440 kt (ground speeds, no wind).
CLIMB_RATE, CLIMB_SPEED, CRUISE_SPEED, DESCENT_RATE, DESCENT_SPEED = 2000, 290, 440, 1800, 280
OFP_TYPES = {"VOR": "vor", "NDB": "ndb", "FIX": "wpt", "LL": "ltlg"}


class planning_profile:
    """The planner's profile of a route: the points and their cumulative
    distances, the climb and descent distances, and the altitude at a
    distance along the route."""

    def __init__(self, r):
        d, a = r.departure, r.arrival
        self.r = r
        self.pts = [(d.lat, d.lon)] + [(p.lat, p.lon) for p in r.points] + [(a.lat, a.lon)]
        self.cum = [0.0]
        for i in range(1, len(self.pts)):
            self.cum.append(self.cum[-1] + distance_nm(self.pts[i - 1], self.pts[i]))
        self.total = self.cum[-1]
        self.climb = (r.cruise - d.elevation_ft) / CLIMB_RATE * CLIMB_SPEED / 60.0
        self.descent = (r.cruise - a.elevation_ft) / DESCENT_RATE * DESCENT_SPEED / 60.0

    def altitude(self, dist):
        r, d, a = self.r, self.r.departure, self.r.arrival
        if dist <= self.climb:
            return d.elevation_ft + (r.cruise - d.elevation_ft) * dist / self.climb
        if dist >= self.total - self.descent:
            return a.elevation_ft + (r.cruise - a.elevation_ft) * (self.total - dist) / self.descent
        return r.cruise


def write_ofp(name, r):
    d, a = r.departure, r.arrival
    profile = planning_profile(r)
    pts, cum, total = profile.pts, profile.cum, profile.total
    climb, descent, altitude = profile.climb, profile.descent, profile.altitude
    assert climb + descent < total, name

    def point_at(dist):
        for i in range(1, len(pts)):
            if cum[i] >= dist:
                return along(pts[i - 1], pts[i], (dist - cum[i - 1]) / (cum[i] - cum[i - 1]))
        return pts[-1]

    fixes = [dict(ident=p.ident, name=p.name, type=OFP_TYPES[p.kind],
                  freq=("%.2f" % p.freq) if p.kind == "VOR" else "",
                  lat=p.lat, lon=p.lon, dist=cum[i + 1]) for i, p in enumerate(r.points)]
    fixes.append(dict(ident=a.ident, name=a.name, type="apt", freq="", lat=a.lat, lon=a.lon, dist=total))
    for ident, nm, at in (("TOC", "TOP OF CLIMB", climb), ("TOD", "TOP OF DESCENT", total - descent)):
        lat, lon = point_at(at)
        fixes.append(dict(ident=ident, name=nm, type="ltlg", freq="", lat=lat, lon=lon, dist=at))
    fixes.sort(key=lambda f: f["dist"])

    def speed(dist):
        return CLIMB_SPEED if dist <= climb + 0.01 else CRUISE_SPEED if dist <= total - descent + 0.01 else DESCENT_SPEED

    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<OFP>',
             '  <general>',
             '    <icao_airline>ORL</icao_airline>',
             '    <initial_altitude>%d</initial_altitude>' % r.cruise,
             '    <route>%s</route>' % " ".join(("DCT " + p.ident) for p in r.points),
             '  </general>']
    for tag, ap in (("origin", d), ("destination", a)):
        lines += ['  <%s>' % tag, '    <icao_code>%s</icao_code>' % ap.ident,
                  '    <pos_lat>%.6f</pos_lat>' % ap.lat, '    <pos_long>%.6f</pos_long>' % ap.lon,
                  '    <elevation>%d</elevation>' % ap.elevation_ft,
                  '    <plan_rwy>%s</plan_rwy>' % ap.runway.split("/")[0],
                  '    <name>%s</name>' % ap.name, '  </%s>' % tag]
    lines.append('  <navlog>')
    prev, minutes = 0.0, 0.0
    for f in fixes:
        leg = f["dist"] - prev
        gs = speed(f["dist"])
        minutes += leg / gs * 60.0
        stage = "CLB" if f["dist"] <= climb + 0.01 else "CRZ" if f["dist"] <= total - descent + 0.01 else "DSC"
        alt = a.elevation_ft if f["type"] == "apt" else int(round(altitude(f["dist"]) / 100.0) * 100)
        lines += ['    <fix>',
                  '      <ident>%s</ident>' % f["ident"], '      <name>%s</name>' % f["name"],
                  '      <type>%s</type>' % f["type"], '      <frequency>%s</frequency>' % f["freq"],
                  '      <pos_lat>%.6f</pos_lat>' % f["lat"], '      <pos_long>%.6f</pos_long>' % f["lon"],
                  '      <stage>%s</stage>' % stage, '      <via_airway>DCT</via_airway>',
                  '      <is_sid_star>0</is_sid_star>',
                  '      <altitude_feet>%d</altitude_feet>' % alt,
                  '      <distance>%d</distance>' % round(leg),
                  '      <time_leg>%d</time_leg>' % round(leg / gs * 3600),
                  '      <time_total>%d</time_total>' % round(minutes * 60),
                  '      <groundspeed>%d</groundspeed>' % gs,
                  '    </fix>']
        prev = f["dist"]
    lines += ['  </navlog>', '</OFP>']
    return ("\n".join(lines) + "\n").encode("utf-8")


WRITERS = {"xml-pln": (write_xml_pln, ".pln"), "fs9-pln": (write_fs9_pln, ".pln"),
           "fms": (write_fms, ".fms"), "gpx": (write_gpx, ".gpx"), "ofp": (write_ofp, ".xml")}


def file_name(name, r):
    return name + WRITERS[r.fmt][1]


def import_options(r):
    """What `fmcplan import` is told beside the file: the format, the
    cruise level where the format has none, and both runways."""
    opts = ["--format", r.fmt]
    if r.fmt in ("fms", "gpx"):
        opts += ["--cruise", str(r.cruise)]
    def runway(text):
        designator, heading, length = text.split("/")
        return "%s/%03d/%05d" % (designator, int(heading), int(length))
    opts += ["--departure-runway", runway(r.departure.runway), "--arrival-runway", runway(r.arrival.runway)]
    return opts


def reason(r):
    """What the route is for, its largest turn, and the turn from the
    runway to the first leg when the take-off must make one (flown from
    400 ft up, before the first waypoint)."""
    d = r.departure
    pts = [(d.ident, d.lat, d.lon)] + [(p.ident, p.lat, p.lon) for p in r.points] + \
          [(r.arrival.ident, r.arrival.lat, r.arrival.lon)]
    largest, at = 0.0, ""
    for i in range(1, len(pts) - 1):
        a, b, c = pts[i - 1][1:], pts[i][1:], pts[i + 1][1:]
        t = turn(bearing(a, b), bearing(b, c))
        if t > largest:
            largest, at = t, pts[i][0]
    words = r.reason + ": " + (TURN_LIMIT % (largest, at) if largest > 45 else BASE_LIMIT)
    off = turn(float(d.runway.split("/")[1]), bearing((d.lat, d.lon), pts[1][1:]))
    if off > 45:
        words += "; the take-off turns %.0f degrees from runway %s to the first leg" % (
            off, d.runway.split("/")[0])
    return words


def route_list():
    lines = ["# The flight corpus (written by make_routes.py): one route a line,",
             "#   FILE | LARGEST DISTANCE FROM THE ROUTE, NM | WIND (calm or DIR/KT) | fmcplan import OPTIONS | WHY THAT LIMIT"]
    for name, r in ROUTES.items():
        lines.append("routes/%s | %.1f | %s | %s | %s" % (file_name(name, r), r.limit_nm, r.wind or "calm",
                                                         " ".join(import_options(r)), reason(r)))
    return ("\n".join(lines) + "\n").encode("utf-8")


# ---------------------------------------------------------------- checks

class Problem(Exception):
    pass


def check_route(name, r):
    pts = [(r.departure.lat, r.departure.lon)] + [(p.lat, p.lon) for p in r.points] + \
          [(r.arrival.lat, r.arrival.lon)]
    for lat, lon in pts:
        if not (-90 <= lat <= 90 and -180 <= lon <= 180):
            raise Problem("%s: position out of range" % name)
    legs = [distance_nm(pts[i - 1], pts[i]) for i in range(1, len(pts))]
    if min(legs) < 1.0 or max(legs) > 700.0:
        raise Problem("%s: legs from %.1f to %.1f NM" % (name, min(legs), max(legs)))
    direct = distance_nm(pts[0], pts[-1])
    ratio = sum(legs) / direct
    if ratio > 1.6 and not r.turns_back:
        raise Problem("%s: %.0f NM flown for %.0f NM direct" % (name, sum(legs), direct))
    if name != "%s-%s" % (r.departure.ident, r.arrival.ident):
        raise Problem("%s: named for other airports" % name)
    return dict(total=sum(legs), points=len(pts),
                max_turn=max([turn(bearing(pts[i - 1], pts[i]), bearing(pts[i], pts[i + 1]))
                              for i in range(1, len(pts) - 1)] or [0]),
                max_lat=max(p[0] for p in pts), min_lat=min(p[0] for p in pts),
                crosses180=any(a[1] * b[1] < 0 and abs(a[1]) > 90 for a, b in zip(pts, pts[1:])) or
                any(abs(p[1]) == 180 for p in pts),
                crosses0=any(a[1] * b[1] < 0 and abs(a[1]) < 90 for a, b in zip(pts, pts[1:])),
                high=max(r.departure.elevation_ft, r.arrival.elevation_ft),
                both_high=min(r.departure.elevation_ft, r.arrival.elevation_ft))


def check_corpus():
    facts = {name: check_route(name, r) for name, r in ROUTES.items()}
    formats = {}
    for r in ROUTES.values():
        formats[r.fmt] = formats.get(r.fmt, 0) + 1
    wanted = {
        "at least 30 routes": len(ROUTES) >= 30,
        "every format used twice": set(formats) == set(WRITERS) and min(formats.values()) >= 2,
        "above 60 N": any(f["max_lat"] > 60 for f in facts.values()),
        "the 180 degree meridian": sum(f["crosses180"] for f in facts.values()) >= 2,
        "the 0 degree meridian": sum(f["crosses0"] for f in facts.values()) >= 2,
        "the southern hemisphere": sum(f["min_lat"] < 0 for f in facts.values()) >= 3,
        "hops under 60 NM": sum(f["total"] < 60 for f in facts.values()) >= 2,
        "100 or more points": any(f["points"] >= 100 for f in facts.values()),
        "turns of more than 90 degrees": any(f["max_turn"] > 90 for f in facts.values()),
        "a route that doubles back": any(f["max_turn"] > 150 for f in facts.values()),
        "airports above 5000 ft": sum(f["high"] > 5000 for f in facts.values()) >= 2,
        "hops of 30 to 60 NM": sum(30 <= f["total"] <= 60 for f in facts.values()) >= 5,
        "high fields at both ends": sum(f["both_high"] > 5000 for f in facts.values()) >= 3,
        "plans with altitudes of their own": sum(r.own_altitudes or r.fmt == "ofp" for r in ROUTES.values()) >= 3,
        "routes in a wind": sum(r.wind is not None for r in ROUTES.values()) >= 3,
    }
    missing = [what for what, ok in wanted.items() if not ok]
    if missing:
        raise Problem("the corpus lacks: " + ", ".join(missing))
    return facts, formats


def main():
    check_only = "--check" in sys.argv[1:]
    try:
        facts, formats = check_corpus()
    except Problem as e:
        print("FAIL", e)
        return 1
    files = {os.path.join(OUT, file_name(n, r)): WRITERS[r.fmt][0](n, r) for n, r in ROUTES.items()}
    files[LIST] = route_list()
    failed = 0
    if check_only:
        for path, data in sorted(files.items()):
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("FAIL %s is not what make_routes.py writes" % os.path.relpath(path, HERE))
                failed += 1
    else:
        os.makedirs(OUT, exist_ok=True)
        for path, data in files.items():
            with open(path, "wb") as f:
                f.write(data)
    for name, f in facts.items():
        r = ROUTES[name]
        print("ok   %-10s %-8s %3d points %7.1f NM  turns up to %3.0f deg  %d..%d lat" % (
            name, r.fmt, f["points"], f["total"], f["max_turn"], f["min_lat"], f["max_lat"]))
    print("formats: " + ", ".join("%s %d" % kv for kv in sorted(formats.items())))
    print("%d passed, %d failed" % (len(facts), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
