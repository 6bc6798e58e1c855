"""A RIB filter: reads a RIB file, drops every Surface, makes the first
Color red, and writes the rest as it was read.

    python3 filter.py IN OUT

Requests the filter does not override are copied without Python, at the
speed of "quastor-rib convert"."""

import sys

import quastor


class NoSurfacesFirstRed(quastor.Filter):
    def __init__(self, target):
        super().__init__(target)
        self.colors = 0

    def Surface(self, name, params):
        pass  # dropped

    def Color(self, color):
        self.colors += 1
        self.target.Color((1, 0, 0) if self.colors == 1 else color)


def main():
    source, out = sys.argv[1], sys.argv[2]
    with quastor.Ri(out) as ri:
        errors = quastor.read(source, NoSurfacesFirstRed(ri))
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
