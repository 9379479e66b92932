#!/usr/bin/env python3
"""Writes the synthetic demo data set of this folder: one GPS navigation file and one RINEX 2.11 observation
file of an invented station, 4 hours at 60 s, with a linear ionosphere, chosen code biases and noise.

The orbits are invented Keplerian elements (not of any real satellite); the observations follow from them
with the standard broadcast-orbit formulas, so the program's own orbit and elevation computation sees the
same geometry. Run it from this folder: python3 make_sample.py
"""
import math
import random

random.seed(20100301)

C = 299792458.0
F1, F2 = 1575.42e6, 1227.60e6
LAM1, LAM2 = C / F1, C / F2
GM = 3.986005e14
OMEGA_E = 7.2921151467e-5
R_SPHERE, H_LAYER = 6371000.0, 450000.0

# 2010-03-01 (Monday), GPS week 1572; seconds of week of 00:00 = 86400.
WEEK, SOW0 = 1572, 86400.0
TOE = SOW0 + 7200.0  # 02:00
NEPOCH, STEP = 241, 60.0

# Invented station (WGS84): 46.05 N, 14.55 E, 350 m.
def geod2ecef(lat, lon, h):
    a, f = 6378137.0, 1 / 298.257223563
    e2 = f * (2 - f)
    n = a / math.sqrt(1 - e2 * math.sin(lat) ** 2)
    return ((n + h) * math.cos(lat) * math.cos(lon), (n + h) * math.cos(lat) * math.sin(lon),
            (n * (1 - e2) + h) * math.sin(lat))

LAT, LON = math.radians(46.05), math.radians(14.55)
STA = geod2ecef(LAT, LON, 350.0)

# Invented orbits: 24 satellites, four in each of six planes.
SATS = []
for k in range(24):
    plane, slot = k % 6, k // 6
    SATS.append(dict(prn=k + 1, sqrtA=5153.6 + 0.05 * k, e=0.002 + 0.0006 * k, i0=0.958 + 0.003 * (k % 3),
                     Omega0=-3.0 + 1.047198 * plane, omega=0.3 + 0.25 * k,
                     M0=-3.0 + 1.570796 * slot + 0.52 * plane - (0.3 + 0.25 * k), dn=4.5e-9, Omegadot=-8.0e-9,
                     idot=1.0e-10,
                     cuc=1.2e-6, cus=6.5e-6, crc=230.0, crs=20.0, cic=5.0e-8, cis=-4.0e-8))

# Chosen biases (m): receiver and satellite P1-C1 and P2-C1.
REC_P1C1, REC_P2C1 = 0.45, -2.10
SAT_P1C1 = {s['prn']: round(random.uniform(-0.6, 0.6), 3) for s in SATS}
SAT_P2C1 = {s['prn']: round(random.uniform(-2.5, 2.5), 3) for s in SATS}


def sat_pos(s, t):
    a = s['sqrtA'] ** 2
    tk = t - TOE
    n = math.sqrt(GM / a ** 3) + s['dn']
    m = s['M0'] + n * tk
    e = s['e']
    ecc = m
    for _ in range(30):
        ecc = m + e * math.sin(ecc)
    v = math.atan2(math.sqrt(1 - e * e) * math.sin(ecc), math.cos(ecc) - e)
    phi = v + s['omega']
    u = phi + s['cus'] * math.sin(2 * phi) + s['cuc'] * math.cos(2 * phi)
    r = a * (1 - e * math.cos(ecc)) + s['crs'] * math.sin(2 * phi) + s['crc'] * math.cos(2 * phi)
    i = s['i0'] + s['idot'] * tk + s['cis'] * math.sin(2 * phi) + s['cic'] * math.cos(2 * phi)
    om = s['Omega0'] + (s['Omegadot'] - OMEGA_E) * tk - OMEGA_E * TOE
    x, y = r * math.cos(u), r * math.sin(u)
    return (x * math.cos(om) - y * math.cos(i) * math.sin(om), x * math.sin(om) + y * math.cos(i) * math.cos(om),
            y * math.sin(i))


def observe(s, t):
    """Geometric range (m) with the light time, and the elevation (rad) from the station."""
    tau = 0.075
    for _ in range(5):
        p = sat_pos(s, t - tau)
        th = OMEGA_E * tau
        xr = (p[0] * math.cos(th) + p[1] * math.sin(th), -p[0] * math.sin(th) + p[1] * math.cos(th), p[2])
        d = [xr[j] - STA[j] for j in range(3)]
        rho = math.sqrt(sum(c * c for c in d))
        tau = rho / C
    n = (-math.sin(LAT) * math.cos(LON), -math.sin(LAT) * math.sin(LON), math.cos(LAT))
    u = (math.cos(LAT) * math.cos(LON), math.cos(LAT) * math.sin(LON), math.sin(LAT))
    up = sum(d[j] * u[j] for j in range(3))
    return rho, math.asin(up / rho)


def vertical_delay(h):
    """Vertical L1 delay at the layer (m), h hours after 00:00: a morning rise."""
    return 1.2 + 0.55 * h


def nav_value(x):
    s = "%19.12E" % x
    return s.replace("E", "D")


def write_nav(path):
    with open(path, "w") as f:
        f.write("%9.2f%11s%-20s%-20s%-20s\n" % (2.10, "", "N: GPS NAV DATA", "", "RINEX VERSION / TYPE"))
        f.write("%-20s%-20s%-20s%-20s\n" % ("make_sample.py", "Tarvo demo", "01-MAR-10 00:00", "PGM / RUN BY / DATE"))
        f.write("%-60s%-20s\n" % ("Synthetic orbits of invented satellites (demo data)", "COMMENT"))
        f.write("%60s%-20s\n" % ("", "END OF HEADER"))
        for s in SATS:
            f.write("%2d 10  3  1  2  0  0.0%s%s%s\n" % (s['prn'], nav_value(0.0), nav_value(0.0), nav_value(0.0)))
            rows = [
                (17.0, s['crs'], s['dn'], s['M0']),
                (s['cuc'], s['e'], s['cus'], s['sqrtA']),
                (TOE, s['cic'], s['Omega0'], s['cis']),
                (s['i0'], s['crc'], s['omega'], s['Omegadot']),
                (s['idot'], 1.0, float(WEEK), 0.0),
                (2.0, 0.0, 0.0, 17.0),
                (TOE - 7200.0, 4.0, 0.0, 0.0),
            ]
            for row in rows:
                f.write("   " + "".join(nav_value(v) for v in row) + "\n")


def obs_field(v, lli=" ", ss=" "):
    return "%14.3f%s%s" % (v, lli, ss) if v is not None else " " * 16


def write_obs(path):
    gamma = (F1 / F2) ** 2
    amb1 = {s['prn']: random.randint(-2000000, 2000000) for s in SATS}
    amb2 = {s['prn']: random.randint(-2000000, 2000000) for s in SATS}
    with open(path, "w") as f:
        f.write("%9.2f%11s%-20s%-20s%-20s\n" % (2.11, "", "OBSERVATION DATA", "G (GPS)", "RINEX VERSION / TYPE"))
        f.write("%-20s%-20s%-20s%-20s\n" % ("make_sample.py", "Tarvo demo", "01-MAR-10 00:00", "PGM / RUN BY / DATE"))
        f.write("%-60s%-20s\n" % ("Synthetic observations of an invented station (demo)", "COMMENT"))
        f.write("%-60s%-20s\n" % ("DEMO", "MARKER NAME"))
        f.write("%-20s%-40s%-20s\n" % ("Tarvo", "Tarvo demo", "OBSERVER / AGENCY"))
        f.write("%-20s%-20s%-20s%-20s\n" % ("00001", "TRIMBLE NETR5", "4.17", "REC # / TYPE / VERS"))
        f.write("%-20s%-20s%-20s%-20s\n" % ("00001", "TRM55971.00     NONE", "", "ANT # / TYPE"))
        f.write("%14.4f%14.4f%14.4f%18s%-20s\n" % (STA[0], STA[1], STA[2], "", "APPROX POSITION XYZ"))
        f.write("%14.4f%14.4f%14.4f%18s%-20s\n" % (0.0, 0.0, 0.0, "", "ANTENNA: DELTA H/E/N"))
        f.write("%6d%6d%48s%-20s\n" % (1, 1, "", "WAVELENGTH FACT L1/2"))
        f.write("%6d%6s%6s%6s%6s%6s%24s%-20s\n" % (5, "C1", "P1", "P2", "L1", "L2", "", "# / TYPES OF OBSERV"))
        f.write("%10.3f%50s%-20s\n" % (STEP, "", "INTERVAL"))
        f.write("%6d%6d%6d%6d%6d%13.7f%5s%3s%9s%-20s\n" % (2010, 3, 1, 0, 0, 0.0, "", "GPS", "", "TIME OF FIRST OBS"))
        f.write("%60s%-20s\n" % ("", "END OF HEADER"))
        for ie in range(NEPOCH):
            t = SOW0 + ie * STEP
            h = ie * STEP / 3600.0
            seen = []
            for s in SATS:
                rho, el = observe(s, t)
                if el > math.radians(5.0):
                    seen.append((s, rho, el))
            hh, mm = int(h), int(round((h - int(h)) * 60)) % 60
            line = " 10  3  1 %2d %2d %10.7f  0%3d" % (hh, mm, 0.0, len(seen))
            line += "".join("G%02d" % s['prn'] for s, _, _ in seen[:12])
            f.write(line + "\n")
            if len(seen) > 12:
                f.write(" " * 32 + "".join("G%02d" % s['prn'] for s, _, _ in seen[12:]) + "\n")
            for s, rho, el in seen:
                z = math.pi / 2 - el
                sz = R_SPHERE / (R_SPHERE + H_LAYER) * math.sin(z)
                i1 = vertical_delay(h) / math.sqrt(1 - sz * sz)
                i2 = gamma * i1
                c1 = rho + i1 + random.gauss(0, 0.25)
                p1 = c1 + REC_P1C1 + SAT_P1C1[s['prn']] + random.gauss(0, 0.25)
                p2 = c1 + (i2 - i1) + REC_P2C1 + SAT_P2C1[s['prn']] + random.gauss(0, 0.35)
                l1 = (rho - i1) / LAM1 + amb1[s['prn']] + random.gauss(0, 0.01)
                l2 = (rho - i2) / LAM2 + amb2[s['prn']] + random.gauss(0, 0.01)
                f.write(obs_field(c1) + obs_field(p1) + obs_field(p2) + obs_field(l1, " ", "8") +
                        obs_field(l2, " ", "7") + "\n")


write_nav("demo0600.10n")
write_obs("demo0600.10o")
with open("truth.txt", "w") as f:
    f.write("Biases the demo observations were made with (m)\n")
    f.write("receiver P1-C1 %.3f  P2-C1 %.3f\n" % (REC_P1C1, REC_P2C1))
    for s in SATS:
        f.write("G%02d P1-C1 %.3f  P2-C1 %.3f\n" % (s['prn'], SAT_P1C1[s['prn']], SAT_P2C1[s['prn']]))
    f.write("vertical L1 delay: 1.2 m at 00:00, rising 0.55 m per hour\n")
