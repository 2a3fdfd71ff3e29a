#!/usr/bin/env python3
"""Writes the small plan files of the plan_, route_, legs_ and details_
scenarios into their <name>.dir/NavData/FlightPlans/ folders: CR LF text,
105-byte waypoint records. The files are committed; run this again only to
change them (python3 plan_fixtures.py, from any directory)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def record(kind, ident, name="", freq="000.00", lat="N00 00 00.00", lon="E000 00 00.00",
           alt="0", course="000", dist="0.0", hh=0, mm=0):
    """One 103-character waypoint record, fields at their columns."""
    r = (f"{kind:<5.5}{ident:<5.5}  {name:<25.25} {freq:<6.6}  {lat:<14.14}{lon:<14.14}"
         f" {alt:>5.5}  {course:>3.3}  {dist:<8.8}{hh:02d}:{mm:02d}   ")
    assert len(r) == 103, (r, len(r))
    return r


def plan(header, records, tail="\r\n"):
    """Header lines, then "[WAYPOINTS]" and the records; `tail` ends the last
    record (CR LF normally)."""
    text = "".join(line + "\r\n" for line in header) + "[WAYPOINTS]\r\n"
    text += "\r\n".join(records) + tail if records else ""
    return text.encode("latin-1")


def write(scenario, name, data):
    folder = os.path.join(HERE, scenario + ".dir", "NavData", "FlightPlans")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


HEADER = ["AIRCRAFT=Airbus A320", "CRUISE_SPEED=440", "CRUISE_ALTITUDE=35000",
          "CLIMB_RATE=2000", "DESCENT_RATE=1800", "CLIMB_SPEED=290", "DESCENT_SPEED=280", "",
          "[DEPARTURE]", "AIRPORT=EGLL ", "RUNWAY=27L/268/12799", "",
          "[ARRIVAL]", "AIRPORT=LFPG ", "RUNWAY=09/090/08858", ""]


def three_records(first="EGLL ", last="LFPG "):
    return [record("APT", first, "LONDON HEATHROW", "113.75", "N51 28 39.00", "W000 27 41.00",
                   "83", "000", "0.0", 0, 0),
            record("VOR", "BIG", "BIGGIN", "115.10", "N51 19 51.23", "E000 02 05.32", "8600",
                   "115", "20.6", 0, 4),
            record("APT", last, "PARIS CDG", "127.12", "N49 00 35.00", "E002 32 52.00", "392",
                   "158", "203.7", 0, 37)]


def legs_records(count):
    """Record 0 and `count` legs of 10 NM each, idents W001, W002, ..."""
    out = [record("APT", "START", "START", "118.50", "N10 00 00.00", "E010 00 00.00", "100",
                  "000", "0.0", 0, 0)]
    for n in range(1, count + 1):
        out.append(record("WPT", f"W{n:03d}", f"POINT {n}", f"{100 + n % 900:03d}.{n % 100:02d}",
                          f"N10 {n % 60:02d} 00.00", f"E010 {n % 60:02d} 30.00", str(1000 + n),
                          f"{n % 360:03d}", f"{10.0 * n:.1f}", n // 60, n % 60))
    return out


def main():
    # Block bytes after a load: three records, header and both sections.
    write("plan_block_bytes", "SHORT.pln", plan(HEADER, three_records()))

    # Block name digit over loads, a failed open and an empty file.
    write("plan_toggle_digit", "A.pln", plan(["AIRCRAFT=A"], three_records()[:2]))
    write("plan_toggle_digit", "B.pln", plan(["AIRCRAFT=B"], three_records()[:2]))
    write("plan_toggle_digit", "C_EMPTY.pln", b"")

    # Seven files on two list pages; a 40-character name; a .PLN; a non-plan.
    for i in range(1, 6):
        write("plan_selection_pages", f"P{i}.pln",
              plan(["[DEPARTURE]", f"AIRPORT=DEP{i} "], three_records()))
    long_name = "LONG-PLAN-NAME-FORTY-CHARACTERS-ABCDEFGH"
    assert len(long_name) == 40
    write("plan_selection_pages", long_name + ".pln",
          plan(["[DEPARTURE]", "AIRPORT=LONGN "], three_records()))
    write("plan_selection_pages", "Z7.PLN", plan(["[DEPARTURE]", "AIRPORT=SEVEN "], three_records()))
    write("plan_selection_pages", "notes.txt", b"not a plan\r\n")

    # A folder without plans.
    write("plan_selection_empty", "README.txt", b"no plans here\r\n")

    # Header number rules, a key inside a longer line, keys missing after a
    # plan that had them.
    write("plan_header_values", "H1.pln",
          plan(["AIRCRAFT=Boeing 737-800", "CRUISE_ALTITUDE=FL350", "CRUISE_SPEED= 450KT",
                "REMARK=XCLIMB_RATE=1500 inside a longer line", "CLIMB_RATE=2500",
                "CLIMB_SPEED=250", "DESCENT_SPEED=270", "DESCENT_RATE=1800"], three_records()))
    write("plan_header_values", "H2.pln", plan(["[DEPARTURE]"], three_records()))

    # More records than the table holds: 300 legs, only records 0 to 254 taken.
    write("plan_many_records", "MANY.pln", plan(["CLIMB_SPEED=250"], legs_records(300)))

    # How a file ends: no final CR LF; one more CR LF (an empty destination);
    # no waypoint section at all.
    write("plan_file_ends", "A_NOEOL.pln", plan(["CLIMB_SPEED=250"], three_records(), tail=""))
    write("plan_file_ends", "B_BLANKEND.pln",
          plan(["CLIMB_SPEED=250"], three_records(), tail="\r\n\r\n"))
    write("plan_file_ends", "C_NOWPT.pln",
          "AIRCRAFT=Glider\r\n[DEPARTURE]\r\nAIRPORT=EGLL \r\n".encode("latin-1"))

    # Text of the block overwritten by another instrument.
    write("plan_block_overwritten", "SHORT.pln", plan(HEADER, three_records()))

    # ROUTE columns: a four-character departure that matches its padded
    # ident, both runway field forms, a "000.00" arrival frequency, and
    # later records of an airport overriding earlier ones.
    write("route_columns", "ROUTE.pln",
          plan(["[DEPARTURE]", "AIRPORT=KJFK", "RUNWAY=27L/268/11483", "",
                "[ARRIVAL]", "AIRPORT=LFPG ", "RUNWAY=09/090/09000", ""],
               [record("APT", "KJFK", "NEW YORK KENNEDY", "115.00", dist="0.0"),
                record("APT", "KJFK", "NEW YORK KENNEDY", "128.72", dist="1.0"),
                record("VOR", "SFD", "SEAFORD", "117.00", dist="3000.0"),
                record("APT", "LFPG", "PARIS CDG", "000.00", dist="3100.0")]))

    # ROUTE with parts missing: a departure without a record and without a
    # RUNWAY= of its own; a four-character arrival; over-long values.
    write("route_missing_parts", "A_NODEPREC.pln",
          plan(["[DEPARTURE]", "AIRPORT=ZZZZ ", "", "[ARRIVAL]", "AIRPORT=LFPG ",
                "RUNWAY=27R/265/08858", ""],
               [record("WPT", "START"), record("APT", "LFPG", "PARIS CDG", "127.12")]))
    write("route_missing_parts", "B_SHORTARR.pln",
          plan(["[DEPARTURE]", "AIRPORT=EGLL ", "RUNWAY=09R/090/12001", "", "[ARRIVAL]",
                "AIRPORT=LFPG", "RUNWAY=27R/265/08858", ""],
               [record("APT", "EGLL", "HEATHROW", "000.00"),
                record("APT", "LFPG", "PARIS CDG", "127.12")]))
    write("route_missing_parts", "C_LONG.pln",
          plan(["[DEPARTURE]", "AIRPORT=" + "D" * 40, "RUNWAY=" + "1" * 40 + "/268/12345", "",
                "[ARRIVAL]", "AIRPORT=" + "A" * 40, "RUNWAY=" + "2" * 40, ""],
               [record("APT", "DDDDD", "", "111.11"), record("APT", "AAAAA", "", "122.22")]))

    # LEGS: seven legs on two list pages; climb, TOC, cruise, TOD, descent
    # speeds; a 7.64 NM first leg; a distance that is no number.
    write("legs_pages", "LEGS.pln",
          plan(["CLIMB_SPEED=80", "CRUISE_SPEED=450", "DESCENT_SPEED=300"],
               [record("APT", "EGLL", dist="0.0", course="000", alt="83"),
                record("WPT", "CLB1", dist="7.64", course="268", alt="4000"),
                record("TOC", "*****", dist="20.0", course="270", alt="35000"),
                record("WPT", "CRZ1", dist="120.0", course="271", alt="35000"),
                record("TOD", "*****", dist="200.0", course="180", alt="35000"),
                record("WPT", "DES1", dist="x", course="181", alt="9000"),
                record("WPT", "DES2", dist="260.5", course="182", alt="3000"),
                record("APT", "LFPG", dist="270.0", course="090", alt="392")]))

    # Details: twelve legs; record 9 (L3 on list page 2) has no frequency.
    recs = legs_records(12)
    recs[9] = record("NDB", "W009", "NINTH POINT", "000.00", "S33 56 47.50", "W151 10 38.00",
                     "5000", "123", "90.0", 1, 30)
    write("details_legs", "DET.pln", plan(["CLIMB_SPEED=250"], recs))

    # Details over PROGRESS: three records, so TO is 1 and DEST 2.
    write("details_progress", "PROG.pln", plan(HEADER, three_records()))



# ---- Guidance runtime: navigation pass, PROGRESS, EXEC, sequencers, state ----

def lat_text(degrees):
    """Latitude field text ("N01 12 22.20") of signed degrees."""
    hemisphere = "S" if degrees < 0 else "N"
    seconds = round(abs(degrees) * 3600 * 100)
    d, rest = divmod(seconds, 3600 * 100)
    m, s = divmod(rest, 60 * 100)
    return f"{hemisphere}{d:02d} {m:02d} {s // 100:02d}.{s % 100:02d}"


def lon_text(degrees):
    """Longitude field text ("W170 00 00.00") of signed degrees."""
    hemisphere = "W" if degrees < 0 else "E"
    seconds = round(abs(degrees) * 3600 * 100)
    d, rest = divmod(seconds, 3600 * 100)
    m, s = divmod(rest, 60 * 100)
    return f"{hemisphere}{d:03d} {m:02d} {s // 100:02d}.{s % 100:02d}"


def north(nm, base=0.0):
    """Latitude text `nm` nautical miles north of `base` degrees on a meridian."""
    return lat_text(base + nm / 60.0)


def write_file(scenario, relative, data):
    """Any other fixture file, at `relative` (slashes) under <scenario>.dir."""
    path = os.path.join(HERE, scenario + ".dir", *relative.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# Plan values under which a navigation pass with EXEC sends nothing of its
# own: every speed 250 (the selected speed of the scenarios), no climb or
# descent rate, a cruise altitude far above.
GUIDE = ["CRUISE_SPEED=250", "CRUISE_ALTITUDE=35000", "CLIMB_RATE=0", "DESCENT_RATE=0",
         "CLIMB_SPEED=250", "DESCENT_SPEED=250"]


def meridian(points):
    """Records on the zero meridian: (kind, ident, NM north, altitude, course,
    hh, mm), the distance field being the NM north."""
    return [record(kind, ident, ident, "000.00", north(nm), lon_text(0.0), str(alt),
                   f"{course:03d}", f"{nm:.1f}", hh, mm)
            for kind, ident, nm, alt, course, hh, mm in points]


def guidance_fixtures():
    # Sequencing over five records 10 NM apart: a next leg of 005 fits a
    # heading of 355; the leg after BRAVO turns back (180).
    write("nav_sequencing", "SEQ.pln",
          plan(["CRUISE_SPEED=250"],
               meridian([("APT", "START", 0, 100, 0, 0, 0), ("WPT", "ALPHA", 10, 3000, 0, 0, 2),
                         ("WPT", "BRAVO", 20, 3000, 5, 0, 4), ("WPT", "CHRLY", 30, 3000, 180, 0, 6),
                         ("APT", "DEST", 40, 100, 0, 0, 8)])))

    # A TO waypoint at 170 W on the equator, after a start at 170 E.
    write("nav_date_line", "DATE.pln",
          plan(["CRUISE_SPEED=250"],
               [record("APT", "START", "START", "000.00", lat_text(0.0), lon_text(170.0), "100",
                       "000", "0.0", 0, 0),
                record("WPT", "DATEL", "DATE LINE", "000.00", lat_text(0.0), lon_text(-170.0),
                       "3000", "090", "1200.0", 2, 30),
                record("APT", "DEST", "DEST", "000.00", lat_text(0.0), lon_text(-160.0), "100",
                       "090", "1800.0", 3, 45)]))

    # No waypoint section at all; a single record; three records.
    write("nav_plan_faults", "A_NORECS.pln", b"AIRCRAFT=NO RECORDS\r\nCRUISE_SPEED=250\r\n")
    write("nav_plan_faults", "B_ONE.pln",
          plan(["CRUISE_SPEED=250"], meridian([("APT", "ALONE", 0.5, 100, 0, 0, 0)])))
    write("nav_plan_faults", "C_THREE.pln",
          plan(["CRUISE_SPEED=250"],
               meridian([("APT", "START", 0, 100, 0, 0, 0), ("WPT", "ALPHA", 10, 3000, 0, 0, 2),
                         ("APT", "DEST", 20, 100, 0, 0, 4)])))

    # PROGRESS rows: record 0 at 1 degree N where the aircraft stands; ALPHA
    # 12.37 NM ahead; a TOC without an ident; a destination whose ident is
    # "*****". Planned times 0:40, 1:05, 1:25, 2:00.
    progress = [record("APT", "ORIGN", "ORIGIN", "000.00", north(0, 1.0), lon_text(0.0), "100",
                       "000", "0.0", 0, 40),
                record("WPT", "ALPHA", "ALPHA", "000.00", north(12.37, 1.0), lon_text(0.0),
                       "3000", "000", "12.4", 1, 5),
                record("TOC", "*****", "TOP OF CLIMB", "000.00", north(30.05, 1.0), lon_text(0.0),
                       "9000", "010", "30.0", 1, 25),
                record("APT", "*****", "UNNAMED FIELD", "000.00", north(100.05, 1.0),
                       lon_text(0.0), "100", "090", "100.0", 2, 0)]
    write("progress_rows", "PROG.pln", plan(["CRUISE_SPEED=250"], progress))
    write("nav_takeoff_time", "PROG.pln", plan(["CRUISE_SPEED=250"], progress))

    # Departure transition: the TO waypoint at 3000 ft.
    write("exec_engage", "DEP.pln",
          plan(GUIDE, meridian([("APT", "START", 0, 100, 0, 0, 0), ("WPT", "CLIMB", 5, 3000, 0, 0, 2),
                                ("APT", "DEST", 50, 100, 0, 0, 9)])))

    # End of route: two records, the destination 10 NM north at 3000 ft.
    write("exec_end_of_route", "END.pln",
          plan(GUIDE, meridian([("APT", "START", 0, 3000, 0, 0, 0),
                                ("APT", "DEST", 10, 3000, 0, 0, 3)])))

    # A last leg of 18 NM after a waypoint 2 NM out.
    write("exec_last_leg", "LAST.pln",
          plan(GUIDE, meridian([("APT", "START", 0, 5000, 0, 0, 0), ("WPT", "WPT1", 2, 5000, 0, 0, 1),
                                ("APT", "DEST", 20, 5000, 0, 0, 6)])))

    # Seven records 2 NM apart at 5000 ft: sequences one after the other.
    seven = meridian([("APT", "START", 0, 5000, 0, 0, 0)] +
                     [("WPT", f"WPT{n}", 2 * n, 5000, 0, 0, n) for n in range(1, 6)] +
                     [("APT", "DEST", 12, 5000, 0, 0, 6)])
    write("exec_sequencing_actions", "SEQACT.pln", plan(GUIDE, seven))
    write("guidance_event_rules", "GUIDE.pln", plan(GUIDE, seven))

    # Heading steps: TO 10 NM north at 5000 ft, the next leg 000.
    heading = meridian([("APT", "START", 0, 5000, 0, 0, 0), ("WPT", "ALPHA", 10, 5000, 0, 0, 2),
                        ("WPT", "BRAVO", 20, 5000, 0, 0, 4), ("APT", "DEST", 30, 5000, 0, 0, 6)])
    write("guidance_heading_steps", "HDG.pln", plan(GUIDE, heading))
    write("exec_autopilot_drop", "HDG.pln", plan(GUIDE, heading))

    # Vertical steps: climb 2000 and descent 1800 ft/min; the TO waypoint at
    # 9000 ft, the next at 5001 ft.
    write("guidance_vertical_steps", "VS.pln",
          plan(["CRUISE_SPEED=250", "CRUISE_ALTITUDE=35000", "CLIMB_RATE=2000",
                "DESCENT_RATE=1800", "CLIMB_SPEED=250", "DESCENT_SPEED=250"],
               meridian([("APT", "START", 0, 0, 0, 0, 0), ("WPT", "ALPHA", 10, 9000, 0, 0, 2),
                         ("WPT", "BRAVO", 12, 5001, 0, 0, 3), ("APT", "DEST", 30, 5001, 0, 0, 6)])))

    # Kill while the sequencers run: the TO waypoint at 9000 ft.
    kill = plan(GUIDE, meridian([("APT", "START", 0, 5000, 0, 0, 0),
                                 ("WPT", "ALPHA", 10, 9000, 0, 0, 2),
                                 ("APT", "DEST", 20, 5000, 0, 0, 4)]))
    write("sequencer_kill_both", "KILL.pln", kill)
    write("sequencer_kill_heading", "KILL.pln", kill)
    write("sequencer_kill_vertical", "KILL.pln", kill)

    # State files. A plan of nine legs (two LEGS pages).
    write("state_round_trip", "LEGS9.pln", plan(["CLIMB_SPEED=250"], legs_records(9)))
    write_file("state_round_trip", "Gauges/fp.tmp", b"")
    three = plan(["CRUISE_SPEED=250"], three_records())
    write("state_lines_read", "P.pln", three)
    write_file("state_lines_read", "Gauges/fp.tmp",
               b"NavData\\FlightPlans\\P.pln\n9\n999\n1\n")
    write("state_missing_lines", "P.pln", three)
    write_file("state_missing_lines", "Gauges/fp.tmp", b"NavData\\FlightPlans\\P.pln")
    write("state_saved_page", "P.pln", three)
    write_file("state_saved_page", "Gauges/fp.tmp",
               b"NavData\\FlightPlans\\P.pln\r\n 5\r\n-4\r\n0\r\n")
    long_name = "L" * 235 + ".pln"
    long_path = "NavData\\FlightPlans\\" + long_name
    assert len(long_path) == 259
    write("state_long_path", long_name, plan(["CRUISE_SPEED=250"], progress))
    write_file("state_long_path", "Gauges/fp.tmp", (long_path + "\r\n3\r\n1\r\n0\r\n").encode())
    write("state_no_folder", "P.pln", three)
    write_file("state_plan_gone", "Gauges/fp.tmp",
               b"NavData\\FlightPlans\\GONE.pln\r\n2\r\n1\r\n0\r\n")
    # Saved on MENU, and on the LOAD page (which is not reopened): the failed
    # load's error text stays in MENU's first row.
    write_file("state_plan_gone_menu", "Gauges/fp.tmp",
               b"NavData\\FlightPlans\\GONE.pln\r\n0\r\n1\r\n0\r\n")
    write_file("state_plan_gone_load_page", "Gauges/fp.tmp",
               b"NavData\\FlightPlans\\GONE.pln\r\n4\r\n1\r\n0\r\n")


def ownership_fixtures():
    """Plans of the fixes to plan ownership, failed loads, kept distances,
    names and line ends."""
    seq = meridian([("APT", "START", 0, 100, 0, 0, 0), ("WPT", "ALPHA", 10, 3000, 0, 0, 2),
                    ("WPT", "BRAVO", 20, 3000, 5, 0, 4), ("WPT", "CHRLY", 30, 3000, 180, 0, 6),
                    ("APT", "DEST", 40, 100, 0, 0, 8)])
    # A failed load keeps the plan that is flown.
    write("plan_failed_load_keeps_plan", "SEQ.pln", plan(["CRUISE_SPEED=250"], seq))
    # R3, R4 and a new load measure the new TO waypoint afresh.
    write("progress_keys_distance", "SEQ.pln", plan(["CRUISE_SPEED=250"], seq))
    # Two FMCs, each with a plan of its own.
    write("plan_two_fmcs", "A.pln", plan(["AIRCRAFT=A"], three_records()[:2]))
    write("plan_two_fmcs", "B.pln", plan(["AIRCRAFT=B"], seq[:3]))
    # LF-only line ends, and the same plan with CR LF.
    lf = plan(["AIRCRAFT=LF only", "CRUISE_SPEED=250"], three_records())
    write("plan_lf_line_ends", "A_CRLF.pln", lf)
    write("plan_lf_line_ends", "B_LF.pln", lf.replace(b"\r\n", b"\n"))
    # Names that do not fit: a name whose path is one character too long,
    # cut to the name of another plan file that exists; a file named just
    # ".pln"; a folder named like a plan.
    fits = "F" * 235 + ".pln"
    assert len("NavData\\FlightPlans\\" + fits) == 259
    write("plan_selection_names", fits, plan(["AIRCRAFT=FITS"], three_records()[:2]))
    write("plan_selection_names", fits + "X.pln", plan(["AIRCRAFT=TOO LONG"], three_records()[:2]))
    write("plan_selection_names", ".pln", plan(["AIRCRAFT=DOT"], three_records()[:2]))
    write("plan_selection_names", "ZULU.pln", plan(["AIRCRAFT=ZULU"], three_records()[:2]))
    write_file("plan_selection_names", "NavData/FlightPlans/FOLDER.pln/inside.txt", b"x\r\n")
    # A saved LOAD A FLIGHT PLAN page.
    write("state_saved_load_page", "P.pln", plan(["CRUISE_SPEED=250"], three_records()))
    write_file("state_saved_load_page", "Gauges/fp.tmp",
               b"NavData\\FlightPlans\\P.pln\r\n4\r\n1\r\n0\r\n")


if __name__ == "__main__":
    main()
    guidance_fixtures()
    ownership_fixtures()
