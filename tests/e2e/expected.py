"""What a data file must give, worked out here from the file's bytes alone,
with none of the program's code: the lines, the least-squares fit of level
against elapsed minutes, the daily loss and the rate-table cells.

The fit uses the textbook sums formula; the program evaluates it another way,
so the two agree to the last few bits only. Every cell is therefore checked
for lying clear of a rounding boundary before it is trusted.
"""

import math
import re
from decimal import Decimal, ROUND_HALF_UP

LEVEL_SCALE_US = 0.0793      # thousandths of an inch per reading unit
LEVEL_SCALE_METRIC = 0.02014  # hundredths of a centimetre per reading unit
CM_PER_INCH = 2.54
SQFT_PER_SQM = 10.764
GALLONS_PER_INCH_SQFT = 0.62
LITRES_PER_GALLON = 3.785411784

_LEADING = re.compile(r"\s*([+-]?(?:\d+\.?\d*|\.\d+))")


def leading_number(text):
    m = _LEADING.match(text)
    return float(m.group(1)) if m else 0.0


def split_lines(data):
    """Lines of a byte string: CRLF, CR or LF end a line; a line end at the
    very end adds no empty line."""
    lines, start, i, n = [], 0, 0, len(data)
    while i < n:
        c = data[i]
        if c in (0x0A, 0x0D):
            lines.append(data[start:i])
            i += 2 if (c == 0x0D and i + 1 < n and data[i + 1] == 0x0A) else 1
            start = i
        else:
            i += 1
    if start < n:
        lines.append(data[start:])
    return lines


def mask(value, decimals):
    """A number as the table shows it: fixed decimals, the exact binary value
    rounded half away from zero, no lone leading zero, no sign on a zero."""
    if math.isnan(value) or math.isinf(value):
        return "n/a"
    q = Decimal(value).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    if q == 0:
        q = abs(q)
    s = format(q, "f")
    if s.startswith("0."):
        s = s[1:]
    elif s.startswith("-0."):
        s = "-" + s[2:]
    return s


def clear_of_rounding_boundary(value, decimals):
    scaled = abs(value) * 10 ** decimals
    frac = scaled - math.floor(scaled)
    return abs(frac - 0.5) > 1e-6 * max(1.0, scaled)


assert mask(0.1875, 2) == ".19" and mask(-0.6, 2) == "-.60" and mask(0.125, 2) == ".13"
assert mask(300, 1) == "300.0" and mask(0, 4) == ".0000" and mask(-0.001, 2) == ".00"
assert split_lines(b"a\r\nb\rc\n") == [b"a", b"b", b"c"] and split_lines(b"a\n\nb") == [b"a", b"", b"b"]


def minutes_seconds(stamp):
    parts = stamp.split(":")
    m = leading_number(parts[0])
    s = leading_number(parts[1]) if len(parts) > 1 else 0.0
    return m, s


class DataFile:
    def __init__(self, raw):
        self.raw = raw
        self.line_bytes = split_lines(raw)
        self.lines = [b.decode("mac_roman") for b in self.line_bytes]
        self.header_count = 9 if self.lines and self.lines[0].startswith("Title") else 5
        header = (self.lines + [""] * 9)[:self.header_count]
        if self.header_count == 5:
            self.title, self.save_slot, stamp = (h.replace("\0", "") for h in header[:3])
        else:
            self.title, self.save_slot, stamp = header[4:7]
        self.date = stamp.replace("Saved: ", "", 1)
        self.samples = []
        for line in self.lines[self.header_count:]:
            fields = line.split("\t") + ["", "", "", ""]
            m, s = minutes_seconds(fields[1])
            self.samples.append((m + s / 60.0, m * 60 + s, leading_number(fields[2])))

    def fit(self, scale):
        """Slope and r of the level (scaled into plot units and negated, as the
        graph shows a loss downwards) against elapsed minutes."""
        xs = [t for t, _, _ in self.samples]
        ys = [-(r * scale) for _, _, r in self.samples]
        n = len(xs)
        sx, sy = sum(xs), sum(ys)
        sxx = sum(x * x for x in xs)
        syy = sum(y * y for y in ys)
        sxy = sum(x * y for x, y in zip(xs, ys))
        slope = (n * sxy - sx * sy) / (n * sxx - sx * sx)
        r = (n * sxy - sx * sy) / math.sqrt((n * sxx - sx * sx) * (n * syy - sy * sy))
        return slope, r

    def daily_loss_inches(self):
        """Inches per day: the fitted loss over the whole test, scaled to a day."""
        slope, _ = self.fit(LEVEL_SCALE_US)
        last_minutes, last_seconds, _ = self.samples[-1]
        total_minutes = int(last_seconds) / 60.0
        return abs(slope * last_minutes * (1440.0 / total_minutes) / 1000.0)


def rate_table(datafile, metric, period, rate_in_per_day, area_sqft):
    """The captions and cells of the rate table: (column labels, R² text,
    rows of cells for Total Water Loss, Estimated Evaporation, Estimated Leak)."""
    T = datafile.daily_loss_inches()
    E = abs(rate_in_per_day)
    A = area_sqft

    def unit(twl, eer):
        return (twl, eer, twl - eer)

    ipd = unit(T, E)
    iph = unit(T / 24, E / 24)
    gpd = unit((GALLONS_PER_INCH_SQFT * T) * A, (GALLONS_PER_INCH_SQFT * E) * A)
    gph = unit(gpd[0] / 24, gpd[1] / 24)
    cpd = unit(T * CM_PER_INCH, E * CM_PER_INCH)
    cph = unit(cpd[0] / 24, cpd[1] / 24)
    lpd = unit(LITRES_PER_GALLON * gpd[0], LITRES_PER_GALLON * gpd[1])
    lph = unit(lpd[0] / 24, lpd[1] / 24)

    if not metric:
        columns = {"days": [("in/day", ipd, 2), ("gal/day", gpd, 1)],
                   "hours": [("in/hr", iph, 3), ("gal/hr", gph, 1)],
                   "both": [("in/hr", iph, 3), ("in/day", ipd, 2),
                            ("gal/hr", gph, 1), ("gal/day", gpd, 1)]}[period]
    else:
        columns = {"days": [("cm/day", cpd, 2), ("lit/day", lpd, 1)],
                   "hours": [("cm/hr", cph, 3), ("lit/hr", lph, 1)],
                   "both": [("cm/hr", cph, 3), ("cm/day", cpd, 2),
                            ("lit/hr", lph, 1), ("lit/day", lpd, 1)]}[period]
    _, r = datafile.fit(LEVEL_SCALE_METRIC if metric else LEVEL_SCALE_US)
    checks = [(r * r, 3)] + [(v, d) for _, values, d in columns for v in values]
    for v, d in checks:
        if not clear_of_rounding_boundary(v, d):
            raise ValueError(f"fixture value {v!r} lies on a rounding boundary at {d} decimals; "
                             "choose other inputs")
    labels = [label for label, _, _ in columns]
    rows = [[mask(values[row], d) for _, values, d in columns] for row in range(3)]
    return labels, mask(r * r, 3), rows
