#!/usr/bin/env python3
"""Reference values for tests/core/ttest_test.cpp, computed independently of Boost.

Means and variances are exact (fractions of the decimal inputs); t, df and the two-sided p come
from the textbook formulas at 50 significant digits with mpmath, p as the regularized incomplete
beta function I_x(df/2, 1/2) with x = df / (df + t^2), which equals 2 * P(T_df > |t|).
Run: python3 tests/support/ttest_reference.py
"""
from fractions import Fraction as F

import mpmath as mp

mp.mp.dps = 50

CASES = [
    # name, a, b
    ("sleep", "0.7 -1.6 -0.2 -1.2 -0.1 3.4 3.7 0.8 0.0 2.0",
     "1.9 0.8 1.1 0.1 -0.1 4.4 5.5 1.6 4.6 3.4"),
    ("three repeats each", "12.1 14.3 13.8", "16.2 17.9 15.4"),
    ("unequal counts and spreads", "1 2 3 4 5 6", "7 9 15"),
    ("far apart", "100.1 100.2 100.15", "50.3 50.1 50.2"),
    ("one side constant", "5 5 5", "4 6 7.5"),
    ("large offset", "1000001 1000002 1000004", "1000003 1000005 1000006"),
    ("negative and tiny", "-0.00012 -0.00015 -0.00011 -0.00014", "-0.00010 -0.00009 -0.00013 -0.00008"),
    ("equal means", "1 2 3", "0 2 4"),
]


def moments(xs):
    n = len(xs)
    mean = sum(xs) / n
    var = sum((x - mean) ** 2 for x in xs) / (n - 1)
    return n, mean, var


def mpf(x):
    return mp.mpf(x.numerator) / x.denominator


def pvalue(t, df):
    return mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True)


def welch(a, b):
    na, ma, va = moments(a)
    nb, mb, vb = moments(b)
    sa, sb = va / na, vb / nb
    df = (sa + sb) ** 2 / (sa ** 2 / (na - 1) + sb ** 2 / (nb - 1))
    t = mpf(ma - mb) / mp.sqrt(mpf(sa + sb))
    df = mpf(df)
    return t, df, pvalue(t, df)


def paired(a, b):
    d = [x - y for x, y in zip(a, b)]
    n, m, v = moments(d)
    t = mpf(m) / mp.sqrt(mpf(v) / n)
    df = mp.mpf(n - 1)
    return t, df, pvalue(t, df)


for name, a, b in CASES:
    a = [F(x) for x in a.split()]
    b = [F(x) for x in b.split()]
    for kind, test in (("Welch", welch), ("paired", paired)):
        if kind == "paired" and len(a) != len(b):
            continue
        t, df, p = test(a, b)
        print(f'{{"{name}", {kind}, {mp.nstr(t, 17)}, {mp.nstr(df, 17)}, {mp.nstr(p, 17)}}},')
