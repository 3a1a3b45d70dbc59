"""Anti-aliased drawing on small images.

A shape is a function that gives a point's distance from its outline, negative inside. Pixel (x, y) is the square from
(x, y) to (x + 1, y + 1), so an edge on whole numbers is sharp. Colours are 0xRRGGBB.
"""
import math


def box(left, top, right, bottom, radius=0):
    def distance(x, y):
        dx = max(left - x, x - right) + radius
        dy = max(top - y, y - bottom) + radius
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - radius
    return distance


def disc(centre_x, centre_y, radius):
    return lambda x, y: math.hypot(x - centre_x, y - centre_y) - radius


def _to_segment(x, y, start, end):
    dx, dy = end[0] - start[0], end[1] - start[1]
    along = min(max(((x - start[0]) * dx + (y - start[1]) * dy) / (dx * dx + dy * dy), 0), 1)
    return math.hypot(x - start[0] - along * dx, y - start[1] - along * dy)


def line(width, *points):
    """Through the points, with round ends and joins."""
    return lambda x, y: min(_to_segment(x, y, *segment) for segment in zip(points, points[1:])) - width / 2


def polygon(*points, grow=0):
    """`grow` moves the outline outward, which rounds the corners."""
    sides = list(zip(points, points[1:] + points[:1]))

    def distance(x, y):
        crossings = sum((ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay)
                        for (ax, ay), (bx, by) in sides)
        return min(_to_segment(x, y, *side) for side in sides) * (-1 if crossings % 2 else 1) - grow
    return distance


def arc(centre_x, centre_y, radius, start, end, steps=12):
    """Points for `line`. The angles are degrees, clockwise from the right."""
    angles = (math.radians(start + (end - start) * step / steps) for step in range(steps + 1))
    return [(centre_x + radius * math.cos(angle), centre_y + radius * math.sin(angle)) for angle in angles]


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def shrunk(shape, by):
    return lambda x, y: shape(x, y) + by


def _over(colour, coverage, pixel):
    """The colour laid over a pixel of alpha, red, green and blue."""
    below = pixel[0] * (1 - coverage)
    alpha = coverage + below
    channels = (colour >> 16, colour >> 8 & 255, colour & 255)
    return (alpha, *((new * coverage + old * below) / alpha for new, old in zip(channels, pixel[1:])))


class Image:
    """Transparent, unless it is given a background."""

    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        self.rows = [[(0, 0, 0, 0)] * width for _ in range(height)]
        if background is not None:
            self.fill(box(0, 0, width, height), background)

    def fill(self, shape, colour):
        for y, row in enumerate(self.rows):
            for x, pixel in enumerate(row):
                coverage = min(0.5 - shape(x + 0.5, y + 0.5), 1)
                if coverage > 0:
                    row[x] = _over(colour, coverage, pixel)
        return self

    def framed(self, shape, frame, colour):
        return self.fill(shape, frame).fill(shrunk(shape, 1), colour)

    def mirrored(self):
        return self._of_rows([row[::-1] for row in self.rows])

    def transposed(self):
        return self._of_rows([list(column) for column in zip(*self.rows)])

    @staticmethod
    def _of_rows(rows):
        image = Image(len(rows[0]), len(rows))
        image.rows = rows
        return image

    def words(self):
        """0xAARRGGBB, bottom row first."""
        return [round(alpha * 255) << 24 | round(red) << 16 | round(green) << 8 | round(blue)
                for row in reversed(self.rows) for alpha, red, green, blue in row]
