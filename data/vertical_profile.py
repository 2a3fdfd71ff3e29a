"""The vertical profile the FMC flies, for make_plans.py and check_plans.py.

The same rules as the plan tool's (fmcplan/vertical_profile.cpp,
fmcplan/profile_check.cpp), so that the sample plans and the imported ones
agree:

* Speeds are indicated airspeeds; the ground speed is the true airspeed of
  the indicated one at each altitude (International Standard Atmosphere,
  calm air).
* The guidance selects the TO waypoint's altitude and flies toward it at the
  header's rate, stepping the vertical speed in whole 100 ft/min (so a rate
  of 1800 is flown as 1700: flown_rate).
* The descent is anchored 950 ft above the arrival field 3 NM before it,
  where EXEC ends (a 3 degree path), and rises at the descent rate and speed
  to the cruise altitude.  After TOD the FMC steps the selected altitude
  before the vertical speed, so the autopilot descends at its default
  1800 ft/min first (start_of_descent); at each descent waypoint the
  aircraft holds the altitude a few seconds (pause_seconds).
* An A320: 250 kt climb and descent (the limit below 10,000 ft), 2000 ft/min
  climb, 1700 ft/min descent, cruise at Mach 0.78 to the 10 kt, at most
  300 kt, never past 350 kt or Mach 0.82, and 250 kt when the FMC flies the
  cruise speed below 10,000 ft (from the start of the leg to the first
  waypoint planned at the cruise altitude).
"""

import math

STEP_FT = 50.0
EXEC_END_NM = 3.0
ARRIVAL_HEIGHT_FT = 950.0
LOWEST_ARRIVAL_FT, HIGHEST_ARRIVAL_FT = 700.0, 1300.0
LONGEST_LEVEL_S = 60.0
SPEED_LIMIT_KT, SPEED_LIMIT_BELOW_FT = 250.0, 10000.0
MAX_INDICATED_KT, MAX_MACH, CRUISE_MACH, LOW_CRUISE_KT = 350.0, 0.82, 0.78, 300.0
AUTOPILOT_DEFAULT_RATE = 1800.0
TAKE_OFF_ROLL_NM = 0.8
TOC_CLEAR_NM, TOD_CLEAR_NM = 2.0, 1.1


# ---------------------------------------------------------------- atmosphere

def _temperature(ft):
    m = ft * 0.3048
    return 288.15 - 0.0065 * m if m <= 11000.0 else 216.65


def _pressure(ft):
    m = ft * 0.3048
    if m <= 11000.0:
        return 101325.0 * (_temperature(ft) / 288.15) ** (9.80665 / (287.05287 * 0.0065))
    return 22632.06 * math.exp(-9.80665 * (m - 11000.0) / (287.05287 * 216.65))


def _impact(mach):
    return (1.0 + 0.2 * mach * mach) ** 3.5 - 1.0


def _mach_of_impact(ratio):
    return math.sqrt(5.0 * ((max(ratio, 0.0) + 1.0) ** (2.0 / 7.0) - 1.0))


def mach_from_indicated(kt, ft):
    return _mach_of_impact(101325.0 * _impact(max(kt, 0.0) / 661.4786) / _pressure(ft))


def indicated_from_mach(mach, ft):
    return 661.4786 * _mach_of_impact(_pressure(ft) * _impact(max(mach, 0.0)) / 101325.0)


def ground_speed(kt, ft):
    """True airspeed (calm air: the ground speed) of an indicated one."""
    return mach_from_indicated(kt, ft) * 661.4786 * math.sqrt(_temperature(ft) / 288.15)


def leg_minutes(nm, kt, from_ft, to_ft):
    gs = ground_speed(kt, (from_ft + to_ft) / 2.0)
    return nm / gs * 60.0 if gs > 0 else 0.0


# ---------------------------------------------------------------- rules

def flown_rate(rate):
    """The rate the FMC selects: whole 100s of the truncated feet, after the
    conversion to the display unit and back."""
    display = int(rate) * 0.3048 / 0.3048
    return math.floor(math.trunc(display) / 100.0) * 100.0


def cruise_speed_at(ft):
    limit = min(MAX_INDICATED_KT, indicated_from_mach(MAX_MACH, ft))
    speed = min(math.floor(indicated_from_mach(CRUISE_MACH, ft) / 10.0 + 0.5) * 10.0, LOW_CRUISE_KT)
    if speed > limit:
        speed = math.floor(limit / 10.0) * 10.0
    if ft < SPEED_LIMIT_BELOW_FT:
        speed = min(speed, SPEED_LIMIT_KT)
    return speed


def pause_seconds(turn):
    return 3.0 + 0.2 * max(0.0, turn - 20.0)


def nm_between(from_ft, to_ft, kt, rate):
    nm, low, high = 0.0, min(from_ft, to_ft), max(from_ft, to_ft)
    alt = low
    while alt < high:
        step = min(STEP_FT, high - alt)
        nm += ground_speed(kt, alt + step / 2.0) / 60.0 * step / rate
        alt += STEP_FT
    return nm


def altitude_after(from_ft, limit_ft, nm, kt, rate):
    alt, sign = from_ft, (1.0 if limit_ft >= from_ft else -1.0)
    while nm > 0 and (limit_ft - alt) * sign > 0:
        step = min(STEP_FT, (limit_ft - alt) * sign)
        step_nm = ground_speed(kt, alt + sign * step / 2.0) / 60.0 * step / rate
        if step_nm > nm:
            return alt + sign * step * nm / step_nm
        alt += sign * step
        nm -= step_nm
    return alt


def start_of_descent(fig, from_ft, first_ft, near_cruise):
    """(altitude, NM) when the plan's descent rate takes over after TOD;
    meanwhile the cruise speed when the descent began within 500 ft of the
    cruise altitude (near_cruise), else the descent speed."""
    rate = flown_rate(fig["descent_rate"])
    at_default = 4.0 + (from_ft - first_ft) / 200.0 + (flown_rate(fig["climb_rate"]) + 500.0) / 200.0
    ramp = max(rate - 500.0, 0.0) / 100.0
    alt, nm, t = from_ft, 0.0, 0.0
    while t < at_default + ramp and alt > first_ft:
        default = t < at_default
        r = AUTOPILOT_DEFAULT_RATE if default else min(rate, 500.0 + (t - at_default) * 100.0)
        speed = (fig["cruise_speed"] if default and near_cruise else
                 max(fig["descent_speed"], min(fig["cruise_speed"], fig["cruise_speed"] - 1.2 * t)))
        nm += ground_speed(speed, alt) / 3600.0
        alt = max(first_ft, alt - r / 60.0)
        t += 1.0
    return alt, nm


class Path:
    """The climb from the departure and the descent into the arrival."""

    def __init__(self, fig, dep_ft, arr_ft, cruise_speed_from=float("inf")):
        self.fig, self.dep, self.arr, self.top = fig, dep_ft, arr_ft, fig["cruise_altitude"]
        climb, descent = flown_rate(fig["climb_rate"]), flown_rate(fig["descent_rate"])
        self.climb = [TAKE_OFF_ROLL_NM]
        h, nm = dep_ft, TAKE_OFF_ROLL_NM
        while h < self.top + STEP_FT:
            kt = fig["cruise_speed"] if nm >= cruise_speed_from else fig["climb_speed"]
            nm += ground_speed(kt, h + STEP_FT / 2.0) / 60.0 * STEP_FT / climb
            self.climb.append(nm)
            h += STEP_FT
        self.descent = [EXEC_END_NM]
        h, nm = arr_ft + ARRIVAL_HEIGHT_FT, EXEC_END_NM
        while h < self.top + STEP_FT:
            nm += ground_speed(fig["descent_speed"], h + STEP_FT / 2.0) / 60.0 * STEP_FT / descent
            self.descent.append(nm)
            h += STEP_FT

    @staticmethod
    def _distance(table, base, ft):
        k = (ft - base) / STEP_FT
        if k <= 0:
            return table[0]
        i = int(k)
        if i + 1 >= len(table):
            return table[-1]
        return table[i] + (table[i + 1] - table[i]) * (k - i)

    @staticmethod
    def _altitude(table, base, nm):
        if nm <= table[0]:
            return base
        for i in range(len(table) - 1):
            if table[i + 1] > nm:
                span = table[i + 1] - table[i]
                return base + STEP_FT * (i + ((nm - table[i]) / span if span > 0 else 0.0))
        return base + STEP_FT * (len(table) - 1)

    def climb_distance(self, ft):
        return self._distance(self.climb, self.dep, ft)

    def climb_altitude(self, nm):
        return min(self.top, self._altitude(self.climb, self.dep, nm))

    def descent_distance(self, ft):
        top = self.arr + ARRIVAL_HEIGHT_FT
        if ft < top:
            return EXEC_END_NM * max(0.0, ft - self.arr) / ARRIVAL_HEIGHT_FT
        return self._distance(self.descent, top, ft)

    def descent_altitude(self, nm):
        if nm < EXEC_END_NM:
            return min(self.top, self.arr + ARRIVAL_HEIGHT_FT * max(nm, 0.0) / EXEC_END_NM)
        return min(self.top, self._altitude(self.descent, self.arr + ARRIVAL_HEIGHT_FT, nm))


def _round(v, step):
    return math.floor(v / step + 0.5) * step


def _clear(want, side, clearance, lo, hi, points):
    def ok(d):
        return lo < d < hi and all(abs(d - w) >= clearance - 1e-9 for w in points)
    best = None
    for c in [want] + [w + s * clearance for w in points for s in (-1, 1)]:
        on_side = c >= want - 1e-9 if side > 0 else c <= want + 1e-9 if side < 0 else True
        if ok(c) and on_side and (best is None or abs(c - want) < abs(best - want)):
            best = c
    return best


def place_profile(distances, turns, dep_ft, arr_ft, fig, take_off_turn=0.0):
    """TOC and TOD (NM from the departure) and the planned altitude of every
    point, for the figures `fig` (cruise_altitude, climb_speed,
    descent_speed, climb_rate, descent_rate; cruise_speed is set here) and
    the degrees the take-off turns from the runway to the first leg."""
    total, h = distances[-1], fig["cruise_altitude"]
    fig = dict(fig, cruise_speed=cruise_speed_at(h))
    # A take-off turning more than 90 degrees to the first leg: the FMC may
    # pass the first waypoint in the turn and fly the cruise speed at once.
    if take_off_turn > 90:
        fig["cruise_speed"] = min(fig["cruise_speed"], SPEED_LIMIT_KT)
    rate = flown_rate(fig["descent_rate"])

    def pauses_after(from_nm):
        return [(distances[i], pause_seconds(turns[i])) for i in range(1, len(distances) - 1)
                if total - distances[i] < from_nm]

    def paused_feet(pauses, nm):
        return rate * sum(s for d, s in pauses if d >= nm - 1e-9) / 60.0

    def descent_start(path, from_ft, after_nm):
        pauses = [p for p in pauses_after(path.descent_distance(from_ft)) if p[0] > after_nm]
        first = arr_ft
        for d, _ in pauses:
            if path.descent_altitude(total - d) <= from_ft - 2000:
                first = _round(path.descent_altitude(total - d), 100)
                break
        alt, nm = start_of_descent(fig, from_ft, first, from_ft > h - 500)
        x = path.descent_distance(alt)
        for _ in range(4):
            x = path.descent_distance(alt + paused_feet(pauses, total - x))
        return x + nm

    switch = float("inf")
    for _ in range(4):
        path = Path(fig, dep_ft, arr_ft, switch)
        dc = path.climb_distance(h)
        tod_at = total - descent_start(path, h, 0.0)
        toc = _clear(dc, 1, TOC_CLEAR_NM, 0.0, total, distances)
        toc = dc if toc is None else toc
        tod = _clear(tod_at, -1, TOD_CLEAR_NM, toc + TOC_CLEAR_NM - 1e-9, total, distances)
        for w in distances:
            if TOD_CLEAR_NM / 2 < tod_at - w < TOD_CLEAR_NM:
                later = _clear(w + TOD_CLEAR_NM, 0, TOD_CLEAR_NM, toc, total, distances)
                if later is not None and later <= w + TOD_CLEAR_NM + 1e-9:
                    tod = later
        if tod is None or dc + TOC_CLEAR_NM > tod_at:
            raise ValueError("the route (%.1f NM) is too short to cruise at %d ft" % (total, h))
        leg_start = 0.0
        for d in distances:
            if d >= toc or (d > 0 and _round(path.climb_altitude(d), 100) >= h - 100):
                break
            leg_start = d
        if leg_start == switch:
            break
        switch = leg_start
        if path.climb_altitude(leg_start) < SPEED_LIMIT_BELOW_FT:
            fig["cruise_speed"] = min(fig["cruise_speed"], SPEED_LIMIT_KT)

    pauses = pauses_after(total - tod)
    first_waypoint, first_altitude = None, None
    nxt = [d for d in distances if tod < d < total]

    def altitude(nm):
        if first_waypoint is not None and abs(nm - first_waypoint) < 1e-9:
            return first_altitude
        if nm <= toc:
            return path.climb_altitude(nm)
        if nm >= tod:
            return min(h, path.descent_altitude(total - nm) - paused_feet(pauses, nm))
        return h

    # A waypoint right after TOD less than 2000 ft below the cruise: the
    # descent proper starts there.
    if nxt and altitude(nxt[0]) > h - 2000:
        w = nxt[0]
        lo, hi = h - 2000.0, h
        for _ in range(30):
            mid = (lo + hi) / 2.0
            if descent_start(path, mid, w) > total - w:
                hi = mid
            else:
                lo = mid
        a = min(h, _round(lo, 100))
        reach = (h - a) / AUTOPILOT_DEFAULT_RATE / 60.0 * ground_speed(fig["cruise_speed"], h)
        tod = min(tod, w - max(TOD_CLEAR_NM, reach))
        first_waypoint, first_altitude = w, a
        pauses = pauses_after(total - w)
    return fig, toc, tod, altitude


# ---------------------------------------------------------------- judgement

def judge_profile(fig, rows, toc, tod):
    """Problems of a plan's profile as the FMC flies it; rows hold dist, alt,
    turn and ident.  Returns a list of (record or None, text)."""
    out = []
    dep, arr, cruise = rows[0]["alt"], rows[-1]["alt"], fig["cruise_altitude"]
    for field, where in ((dep, "departure"), (arr, "arrival")):
        if cruise < field + 1000:
            out.append((None, "cruise altitude %d ft not 1000 ft above the %s field" % (cruise, where)))
    for key in ("climb_speed", "cruise_speed", "descent_speed"):
        m = mach_from_indicated(fig[key], cruise)
        if fig[key] > MAX_INDICATED_KT or m > MAX_MACH + 0.005:
            out.append((None, "%s %d kt is Mach %.2f at %d ft" % (key, fig[key], m, cruise)))
    if fig["climb_speed"] > SPEED_LIMIT_KT and dep < SPEED_LIMIT_BELOW_FT:
        out.append((None, "climb speed past 250 kt below 10000 ft"))
    if fig["descent_speed"] > SPEED_LIMIT_KT and arr < SPEED_LIMIT_BELOW_FT:
        out.append((None, "descent speed past 250 kt below 10000 ft"))
    for i in range(1, len(rows)):
        if rows[i]["alt"] >= cruise - 100:
            if fig["cruise_speed"] > SPEED_LIMIT_KT and rows[i - 1]["alt"] < SPEED_LIMIT_BELOW_FT:
                out.append((None, "cruise speed flown below 10000 ft from record %d" % (i - 1)))
            break
    started = False
    for i in range(tod + 1, len(rows)):
        a, b = rows[i - 1], rows[i]
        last = i == len(rows) - 1
        judged = max(0.0, b["dist"] - a["dist"] - (EXEC_END_NM if last else 0.0))
        start, speed, rate = a["alt"], fig["descent_speed"], flown_rate(fig["descent_rate"])
        if not started and (last or a["alt"] - b["alt"] >= 2000):
            # The FMC's start of the descent; legs before it at the default rate.
            start, nm = start_of_descent(fig, a["alt"], b["alt"], a["alt"] > cruise - 500)
            judged = max(0.0, judged - nm)
            started = True
        elif not started:
            speed, rate = fig["cruise_speed"], AUTOPILOT_DEFAULT_RATE
        else:
            judged = max(0.0, judged - pause_seconds(a["turn"]) / 3600.0
                         * ground_speed(fig["descent_speed"], a["alt"]))
        reached = altitude_after(start, b["alt"], judged, speed, rate)
        if last:
            height = reached - b["alt"]
            if not LOWEST_ARRIVAL_FT <= height <= HIGHEST_ARRIVAL_FT:
                out.append((i, "EXEC ends 3 NM out %.0f ft above the field" % height))
            continue
        if reached > b["alt"] + 300:
            out.append((i, "the descent to %d ft arrives %.0f ft high" % (b["alt"], reached - b["alt"])))
        else:
            level = judged - nm_between(start, b["alt"], speed, rate)
            seconds = level / ground_speed(speed, b["alt"]) * 3600.0
            if seconds > LONGEST_LEVEL_S:
                out.append((i, "%.0f s of level flight before record %d" % (seconds, i)))
    return out
