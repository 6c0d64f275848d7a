"""A PNG decoder for the pictures the tests look at: 8-bit RGB or RGBA, any
filter (no library needed)."""
import struct
import zlib


def decode(path, channels=4):
    """(width, height, rows of pixels): each pixel a tuple of RGBA (channels=4,
    opaque where the file has no alpha) or RGB (channels=3)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG file" % path)
    pos, idat, w, h, colour = 8, b"", 0, 0, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body[:13])
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB or RGBA, not interlaced (%d, %d)" % (path, depth, colour))
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                if kind == 1:
                    line[i] = (line[i] + a) & 255
                elif kind == 2:
                    line[i] = (line[i] + b) & 255
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        pixels = [tuple(line[x * bpp:x * bpp + bpp]) for x in range(w)]
        if channels == 3:
            pixels = [p[:3] for p in pixels]
        elif bpp == 3:
            pixels = [p + (255,) for p in pixels]
        rows.append(pixels)
        prev = line
    return w, h, rows


def size(path):
    """(width, height) from the header alone."""
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])
