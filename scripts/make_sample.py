#!/usr/bin/env python3
"""Generates the built-in sample data, core/resources/sample_data.tsv.

Three groups of a Nucleus and a Centrosome column, three repeats per column. The values are
drawn from a fixed seed and then adjusted deterministically so that the first two subgroups
give the summary the window has always shown at start. Before writing, the text is parsed
again and every property the program relies on is checked, with the statistics computed in
double precision in the same order as the program computes them.

Usage: scripts/make_sample.py [--check]   (--check compares with the committed file instead
of writing it)
"""

import math
import pathlib
import random
import re
import sys

OUT = pathlib.Path(__file__).resolve().parent.parent / "core" / "resources" / "sample_data.tsv"

SEED = 20240611
HEADER = ["Nucleus", "Centrosome"] * 3
BLOCK_ROWS = [35, 34, 34]
# Values per column in each block; a shorter column leaves the block's last cells empty.
BLOCK_COUNTS = [
    [32, 32, 34, 34, 35, 35],
    [30, 30, 31, 31, 34, 34],
    [34, 34, 31, 31, 31, 31],
]
COLUMNS = len(HEADER)
REPEATS = len(BLOCK_ROWS)

# Everything is worked out in integer hundredths, so every value has at most two decimals.
FIRST_ROWS = [
    [-3001, 290, 661, 353, -4443, 1159],
    [-1615, -1274, -1821, 311, -504, -2520],
]
LOW, HIGH = -6120, 4288
# (column, repeat, index in the repeat, value): where the overall extremes stand.
EXTREMES = [(4, 1, 16, LOW), (5, 2, 8, HIGH)]

# Summary lines that the first two columns must print: N mean, N SEM, n mean, n SEM.
TARGETS = {
    0: (-20.831, 1.635, -20.714, 1.827),
    1: (-1.610, 0.578, -1.652, 1.229),
}
# Free columns: mean of each repeat and the spread within a repeat.
FREE = {
    2: ((-17.4, -20.9, -15.6), 17.2),
    3: ((-0.5, -2.7, -1.2), 11.4),
    4: ((-23.1, -19.6, -21.9), 18.3),
    5: ((-2.2, 0.4, -3.5), 12.6),
}
# Smallest distance of a printed statistic from the edge of its rounding interval.
MIN_MARGIN = 0.0001


def fmt(cents):
    """Shortest text of a value given in hundredths: 290 -> "2.9", -2520 -> "-25.2"."""
    sign = "-" if cents < 0 else ""
    whole, frac = divmod(abs(cents), 100)
    if frac == 0:
        return f"{sign}{whole}"
    return f"{sign}{whole}.{frac:02d}".rstrip("0")


def repeat_sizes(col):
    return [BLOCK_COUNTS[b][col] for b in range(REPEATS)]


def fixed_values(col):
    """Values that are given, per repeat: {index: cents}."""
    fixed = [dict() for _ in range(REPEATS)]
    for row, values in enumerate(FIRST_ROWS):
        fixed[0][row] = values[col]
    for c, rep, index, cents in EXTREMES:
        if c == col:
            fixed[rep][index] = cents
    return fixed


def margin(value, printed):
    return 0.0005 - abs(value - printed)


def choose_repeat_sums(sizes, targets):
    """Integer repeat sums (hundredths) whose statistics print the targets, as far inside the
    rounding intervals as the repeat sizes allow.

    The repeat means are MR + d with sum(d) = 0, sum(n d) = n_all (MA - MR) and
    sum(d^2) = 6 SEM^2: a point on a circle. For a grid of targets inside the rounding
    intervals that circle is solved exactly and its integer neighbours are tried."""
    mean_rep, sem_rep, mean_all, _ = targets
    n_all = sum(sizes)
    p = [k - n_all / 3 for k in sizes]
    pp = sum(x * x for x in p)
    u = [p[1] - p[2], p[2] - p[0], p[0] - p[1]]  # (1, 1, 1) x p
    uu = math.sqrt(sum(x * x for x in u))
    u = [x / uu for x in u]
    offsets = [k * 0.00005 for k in range(-6, 7)]
    best = None
    for o_mr in offsets:
        for o_ma in offsets:
            for o_sem in offsets:
                mr, ma, sem = mean_rep + o_mr, mean_all + o_ma, sem_rep + o_sem
                c = n_all * (ma - mr)
                d0 = [c * x / pp for x in p]
                left = 6 * sem * sem - sum(x * x for x in d0)
                if left < 0:
                    continue
                total = round(ma * n_all * 100)
                for t in (math.sqrt(left), -math.sqrt(left)):
                    real = [(mr + d + t * e) * k * 100 for d, e, k in zip(d0, u, sizes)]
                    for s1 in range(round(real[0]) - 2, round(real[0]) + 3):
                        for s2 in range(round(real[1]) - 2, round(real[1]) + 3):
                            sums = (s1, s2, total - s1 - s2)
                            means = [s / k / 100 for s, k in zip(sums, sizes)]
                            m = sum(means) / 3
                            e = math.sqrt(sum((x - m) ** 2 for x in means) / 2 / 3)
                            worst = min(margin(m, mean_rep), margin(e, sem_rep),
                                        margin(total / n_all / 100, mean_all))
                            if best is None or worst > best[0]:
                                best = (worst, sums)
    if best is None or best[0] < 2 * MIN_MARGIN:
        raise SystemExit(f"no repeat sums found for {targets}")
    return list(best[1])


def truncated_normal(rng, limit):
    while True:
        z = rng.gauss(0.0, 1.0)
        if abs(z) <= limit:
            return z


def make_repeat(rng, size, sum_cents, spread_ss, fixed):
    """Values (hundredths) of one repeat with the exact sum and, before rounding, the given
    sum of squared deviations from the repeat mean. Fixed values keep their places."""
    free = [i for i in range(size) if i not in fixed]
    mean = sum_cents / 100 / size
    free_mean = (sum_cents - sum(fixed.values())) / 100 / len(free)
    base = sum((v / 100 - mean) ** 2 for v in fixed.values()) + len(free) * (free_mean - mean) ** 2
    if spread_ss <= base:
        raise SystemExit("spread too small for the fixed values")
    for _ in range(10000):
        z = [truncated_normal(rng, 2.3) for _ in free]
        zm = sum(z) / len(z)
        z = [x - zm for x in z]
        scale = math.sqrt((spread_ss - base) / sum(x * x for x in z))
        exact = [free_mean + scale * x for x in z]
        cents = [round(v * 100) for v in exact]
        # Restore the exact sum, moving the values that rounding moved most.
        diff = sum_cents - sum(fixed.values()) - sum(cents)
        step = 1 if diff > 0 else -1
        order = sorted(range(len(free)), key=lambda k: step * (cents[k] - exact[k] * 100))
        for k in order[: abs(diff)]:
            cents[k] += step
        if all(LOW < c < HIGH for c in cents):
            values = [0] * size
            for i, c in fixed.items():
                values[i] = c
            for k, i in enumerate(free):
                values[i] = cents[k]
            return values
    raise SystemExit("could not draw a repeat inside the value range")


def subgroup_stats(repeats):
    """The program's statistics: sums in double in row order, per repeat, then per subgroup."""
    count = total = total_sq = mean_sum = mean_sum_sq = 0.0
    point_count = 0
    for values in repeats:
        s = sq = 0.0
        for v in values:
            s += v
            sq += v * v
        point_count += len(values)
        total += s
        total_sq += sq
        m = s / len(values) if values else 0.0
        mean_sum += m
        mean_sum_sq += m * m
    count = len(repeats)

    def mean(cnt, s):
        return 0.0 if cnt == 0 else s / cnt

    def sem(cnt, s, sq):
        if cnt == 0:
            return 0.0
        if cnt == 1:
            return -1.0
        var = (sq - s * s / cnt) / (cnt - 1) / cnt
        return math.sqrt(max(var, 0.0))

    return (count, mean(count, mean_sum), sem(count, mean_sum, mean_sum_sq),
            point_count, mean(point_count, total), sem(point_count, total, total_sq))


def cents_to_doubles(repeats):
    return [[float(fmt(c)) for c in values] for values in repeats]


def tune_spread(repeats, fixed, target_sem):
    """Moves hundredths between two values of one repeat (sums unchanged) until the standard
    error over all points sits near the middle of its rounding interval."""
    n = sum(len(v) for v in repeats)
    for _ in range(200):
        stats = subgroup_stats(cents_to_doubles(repeats))
        error = stats[5] - target_sem
        if abs(error) < 0.00005:
            return
        # d(SEM)/d(sum of squares) = 1 / (2 SEM n (n - 1))
        needed = -error * 2 * stats[5] * n * (n - 1)
        best = None
        for r, values in enumerate(repeats):
            movable = [i for i in range(len(values)) if i not in fixed[r]]
            for i in movable:
                for j in movable:
                    if i == j:
                        continue
                    for d in (1, 2, 3, 5, 8, 13, 21):
                        a, b = values[i] + d, values[j] - d
                        if not (LOW < a < HIGH and LOW < b < HIGH):
                            continue
                        change = (a * a + b * b - values[i] ** 2 - values[j] ** 2) / 10000
                        key = (abs(change - needed), r, i, j, d)
                        if best is None or key < best:
                            best = key
        _, r, i, j, d = best
        repeats[r][i] += d
        repeats[r][j] -= d
    raise SystemExit("standard error did not converge")


def make_columns():
    rng = random.Random(SEED)
    columns = []
    for col in range(COLUMNS):
        sizes = repeat_sizes(col)
        fixed = fixed_values(col)
        n = sum(sizes)
        if col in TARGETS:
            targets = TARGETS[col]
            sums = choose_repeat_sums(sizes, targets)
            total = sum(sums) / 100
            # Split the spread that the target SEM asks for into between- and within-repeats.
            all_ss = (n - 1) * targets[3] ** 2 * n
            between = sum(s * s / 100 / 100 / k for s, k in zip(sums, sizes)) - total * total / n
            within = all_ss - between
            weights = [(k - 1) * rng.uniform(0.85, 1.15) for k in sizes]
            spreads = [within * w / sum(weights) for w in weights]
        else:
            means, sd = FREE[col]
            sums = [round(m * k * 100) for m, k in zip(means, sizes)]
            spreads = [(k - 1) * (sd * rng.uniform(0.9, 1.1)) ** 2 for k in sizes]
        repeats = [make_repeat(rng, k, s, ss, f)
                   for k, s, ss, f in zip(sizes, sums, spreads, fixed)]
        if col in TARGETS:
            tune_spread(repeats, fixed, TARGETS[col][3])
        columns.append(repeats)
    return columns


def build_text(columns):
    lines = ["\t".join(HEADER)]
    for b, rows in enumerate(BLOCK_ROWS):
        if b > 0:
            lines.append("\t" * (COLUMNS - 1))
        for r in range(rows):
            cells = []
            for col in range(COLUMNS):
                values = columns[col][b]
                cells.append(fmt(values[r]) if r < len(values) else "")
            lines.append("\t".join(cells))
    return "\n".join(lines) + "\n"


NUMBER = re.compile(r"-?\d+(\.\d{1,2})?")


def parse(text):
    """The program's parser for this kind of input: an empty cell closes the column's repeat,
    an empty last repeat is dropped."""
    subgroups = [[] for _ in range(COLUMNS)]
    for line in text.split("\n")[1:-1]:
        for col, cell in enumerate(line.split("\t")):
            reps = subgroups[col]
            if cell == "":
                if reps and reps[-1]:
                    reps.append([])
            else:
                if not reps:
                    reps.append([])
                reps[-1].append(float(cell))
    for reps in subgroups:
        if reps and not reps[-1]:
            reps.pop()
    return subgroups


def check(text):
    def require(cond, what):
        if not cond:
            raise SystemExit(f"sample check failed: {what}")

    require(text.endswith("\n") and "\r" not in text, "LF line ends, one after the last line")
    lines = text.split("\n")[:-1]
    require(len(lines) == 106, f"106 lines, got {len(lines)}")
    require(lines[0] == "\t".join(HEADER), "header")
    require(lines[1] == "\t".join(fmt(v) for v in FIRST_ROWS[0]), "first data row")
    require(lines[2] == "\t".join(fmt(v) for v in FIRST_ROWS[1]), "second data row")
    require(lines[1] == "-30.01\t2.9\t6.61\t3.53\t-44.43\t11.59", "first data row text")
    require(lines[2] == "-16.15\t-12.74\t-18.21\t3.11\t-5.04\t-25.2", "second data row text")
    separators = [i for i, line in enumerate(lines) if line == "\t" * 5]
    require(separators == [36, 71], f"separators at lines 37 and 72, got {separators}")
    numbers = []
    for i, line in enumerate(lines[1:], start=1):
        cells = line.split("\t")
        require(len(cells) == COLUMNS, f"six cells in line {i + 1}")
        for cell in cells:
            if cell:
                require(NUMBER.fullmatch(cell) is not None, f"number {cell!r}")
                require(fmt(round(float(cell) * 100)) == cell, f"shortest form of {cell!r}")
                numbers.append(float(cell))
    require(len(numbers) == 584, f"584 numbers, got {len(numbers)}")
    require(min(numbers) == -61.2 and max(numbers) == 42.88, "range -61.2 to 42.88")

    subgroups = parse(text)
    for col, reps in enumerate(subgroups):
        require([len(r) for r in reps] == repeat_sizes(col), f"repeat sizes of column {col}")
    report = summary(subgroups)
    expected = [
        "Groups: 6",
        "Group 0 - Nucleus:",
        "  N = 3: -20.831 \u00b1 1.635",
        "  n = 96: -20.714 \u00b1 1.827",
        "Group 1 - Centrosome:",
        "  N = 3: -1.610 \u00b1 0.578",
        "  n = 96: -1.652 \u00b1 1.229",
        "Group 0 - Nucleus:",
    ]
    require(len(report) == 19, "19 report lines")
    require(report[:8] == expected, "report:\n" + "\n".join(report[:8]))
    for col, targets in TARGETS.items():
        stats = subgroup_stats(subgroups[col])
        got = (stats[1], stats[2], stats[4], stats[5])
        for value, printed in zip(got, targets):
            require(margin(value, printed) >= MIN_MARGIN,
                    f"column {col}: {value!r} too near the rounding edge of {printed}")
    return report


def summary(subgroups):
    report = [f"Groups: {len(subgroups)}"]
    for col, reps in enumerate(subgroups):
        n_count, m_rep, sem_rep, p_count, m_all, sem_all = subgroup_stats(reps)
        report.append(f"Group {col % 2} - {HEADER[col]}:")
        report.append(f"  N = {n_count}: {m_rep:5.3f} \u00b1 {sem_rep:5.3f}")
        report.append(f"  n = {p_count}: {m_all:5.3f} \u00b1 {sem_all:5.3f}")
    return report


def main():
    text = build_text(make_columns())
    report = check(text)
    if "--check" in sys.argv[1:]:
        if OUT.read_bytes() != text.encode():
            raise SystemExit(f"{OUT} differs from the generated sample")
    else:
        OUT.write_bytes(text.encode())
    print("\n".join(report))
    for col, reps in enumerate(parse(text)):
        flat = [v for r in reps for v in r]
        stats = subgroup_stats(reps)
        print(f"column {col}: min {min(flat):g} max {max(flat):g} "
              f"N {stats[0]} meanN {stats[1]:.6f} semN {stats[2]:.6f} "
              f"n {stats[3]} mean {stats[4]:.6f} sem {stats[5]:.6f}")


if __name__ == "__main__":
    main()
