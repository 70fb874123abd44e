#!/usr/bin/env python3
"""Writes a synthetic catalogue of eclipsing binaries for benchmarks.

    gen_catalogue.py STARS [--seed N] [--min-dec DEG] [--period DAYS] > katalog.dat

Stars lie evenly over the sky, with periods from 0.2 to 20 days spread
evenly in log(period), durations from 0.04 to 0.25 of the period, epochs in
recent decades, one-word and two-word names, an occasional remark, and the
three type headings EA, EB and EW in blocks of a few hundred lines.

--min-dec keeps the stars evenly over the cap of the sky north of that
declination (all circumpolar for a site at latitude above 90 - DEG);
--period gives every star the same period. Together they make the worst
case of a night list: every star up all night, with many minima.
"""
import argparse
import math
import random
import sys

CONSTELLATIONS = ("And Aql Aur Boo Cam Cas Cep Cyg Dra Her Lac Lyr Oph Ori Per Peg "
                  "Sco Sgr Tau UMa Vir Vul Cen Car Pup Vel").split()
TYPES = ("EA", "EB", "EW")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("stars", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--min-dec", type=float, default=-90.0)
    parser.add_argument("--period", type=float)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    out = sys.stdout
    out.write("## synthetic catalogue for benchmarks: %d stars, seed %d\n" % (args.stars, args.seed))
    lowest_sin = math.sin(math.radians(args.min_dec))
    written = 0
    block = 0
    while written < args.stars:
        typ = TYPES[block % 3]
        block += 1
        out.write("#%s\n" % typ)
        for _ in range(min(rng.randint(100, 500), args.stars - written)):
            written += 1
            ra = rng.uniform(0.0, 24.0)
            de = math.degrees(math.asin(rng.uniform(lowest_sin, 1.0)))
            if args.period is not None:
                period = args.period
            elif typ == "EW":
                period = math.exp(rng.uniform(math.log(0.2), math.log(1.0)))
            else:
                period = math.exp(rng.uniform(math.log(0.5), math.log(20.0)))
            epoch = rng.uniform(40000.0, 60000.0)
            duration = rng.uniform(0.04, 0.25)
            if rng.random() < 0.5:
                name = "V%d %s" % (written, rng.choice(CONSTELLATIONS))
            else:
                name = "GSC%07d" % written
            line = "%-14s %9.5f %9.4f %11.4f %10.7f %5.3f" % (name, ra, de, epoch, period, duration)
            if rng.random() < 0.1:
                line += " remark for star %d" % written
            out.write(line + "\n")


if __name__ == "__main__":
    main()
